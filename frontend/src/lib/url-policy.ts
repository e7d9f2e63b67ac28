import { isInApp } from '../platform/bridge';
import { openUrlWithSystem } from '../platform/opener';

// Where a URL from assistant text may lead away from the desktop: to a web
// page, a mail or a call, always outside the desktop's own page.
const OUTSIDE_SCHEMES = new Set(['http:', 'https:', 'mailto:', 'tel:']);

function parseOutsideUrl(url: unknown): URL | undefined {
  if (typeof url !== 'string') {
    return undefined;
  }
  let parsed: URL;
  try {
    // No base: a relative URL does not parse, so it never leaves.
    parsed = new URL(url);
  } catch {
    return undefined;
  }
  return OUTSIDE_SCHEMES.has(parsed.protocol) ? parsed : undefined;
}

/** True for an absolute http, https, mailto or tel URL; anything else (relative, script, file) is not. */
export function isOutsideUrl(url: unknown): url is string {
  return parseOutsideUrl(url) !== undefined;
}

/**
 * Opens an outside URL away from the desktop page: inside the application in
 * the system's browser, in a plain browser in a new window without opener or
 * referrer. Any other URL opens nothing. Returns whether it was handed on.
 */
export function openExternalUrl(url: unknown): boolean {
  const parsed = parseOutsideUrl(url);
  if (!parsed) {
    return false;
  }
  if (isInApp()) {
    openUrlWithSystem(parsed.href).catch((error: unknown) => {
      console.error('[url-policy] could not open', parsed.href, error);
    });
  } else {
    window.open(parsed.href, '_blank', 'noopener,noreferrer');
  }
  return true;
}
