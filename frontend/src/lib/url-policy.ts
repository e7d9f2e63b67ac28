import { isInApp } from '../platform/bridge';
import { openUrlWithSystem } from '../platform/opener';

// Where a URL from assistant text may lead away from the desktop: to a web
// page, a mail or a call, always outside the desktop's own page.
const OUTSIDE_SCHEMES = new Set(['http:', 'https:', 'mailto:', 'tel:']);

// No base: a relative URL does not parse, so it never leaves and is never framed.
function parseAbsoluteUrl(url: unknown): URL | undefined {
  if (typeof url !== 'string') {
    return undefined;
  }
  try {
    return new URL(url);
  } catch {
    return undefined;
  }
}

function parseOutsideUrl(url: unknown): URL | undefined {
  const parsed = parseAbsoluteUrl(url);
  return parsed && OUTSIDE_SCHEMES.has(parsed.protocol) ? parsed : undefined;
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

// What an embedded frame may load: pages of the web and local files through the asset scheme.
// Script, about:, data: and blob: pages, and pages of the desktop's own origin, would run with
// the desktop's origin (or as assistant-made pages inside it), beside the command bridge.
const FRAME_SCHEMES = new Set(['http:', 'https:', 'asset:']);

/**
 * The address an embedded frame may load, normalised as the engine will read
 * it: an absolute http, https or asset URL that is not on the page's own
 * origin. Anything else (relative, script, about:, data:, blob:, own origin)
 * gives undefined, and no frame is made.
 */
export function frameUrl(url: unknown): string | undefined {
  const parsed = parseAbsoluteUrl(url);
  if (!parsed || !FRAME_SCHEMES.has(parsed.protocol)) {
    return undefined;
  }
  // Compared by scheme and host, as the desktop's own scheme has no serialisable origin.
  const own = window.location;
  if (parsed.protocol === own.protocol && parsed.host === own.host) {
    return undefined;
  }
  return parsed.href;
}

/** The parts of a click (any button) that `guardLinkClick` reads. */
export interface LinkClick {
  type: string;
  button: number;
  preventDefault(): void;
}

/**
 * A click of any button on a link of generated content: the engine never
 * follows it (a middle click would open the address in a window of the
 * desktop's own). A primary click, or a middle click, hands an outside URL
 * to `openExternalUrl`; anything else opens nothing.
 */
export function guardLinkClick(event: LinkClick, href: unknown): void {
  event.preventDefault();
  const primary = event.type === 'click' && event.button === 0;
  const middle = event.type === 'auxclick' && event.button === 1;
  if (primary || middle) {
    openExternalUrl(href);
  }
}
