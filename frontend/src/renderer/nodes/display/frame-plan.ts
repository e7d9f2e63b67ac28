import { frameUrl } from '../../../lib/url-policy';

/** How an embedded page is framed. */
export interface FramePlan {
  /** The address to load; absent when it is refused (the box is drawn empty). */
  src: string | undefined;
  title: string;
  /** The frame's sandbox; absent for a PDF, which the engine's own viewer draws from checked bytes (PdfFrame). */
  sandbox: string | undefined;
}

/** Other pages run their scripts within their own origin, never the desktop's. */
export const PAGE_SANDBOX = 'allow-scripts allow-same-origin';

/**
 * An address is a PDF when `pdf` is true, `mime` names pdf, or the lower-cased
 * address ends in ".pdf" (before any "?" or "#"), holds "/pdf/" or "format=pdf".
 */
export function isPdfAddress(url: string, pdf: unknown, mime: unknown): boolean {
  if (pdf === true) {
    return true;
  }
  if (typeof mime === 'string' && mime.toLowerCase().includes('pdf')) {
    return true;
  }
  const address = url.toLowerCase();
  return (
    /\.pdf(?:[?#].*)?$/s.test(address) ||
    address.includes('/pdf/') ||
    address.includes('format=pdf')
  );
}

/** The frame of an "iframe", "webview" or "browser" node's address. */
export function pagePlan(url: string, title: string | undefined, pdf: unknown, mime: unknown) {
  const isPdf = isPdfAddress(url, pdf, mime);
  return {
    src: frameUrl(url),
    title: title ?? (isPdf ? 'PDF document' : 'embedded content'),
    sandbox: isPdf ? undefined : PAGE_SANDBOX,
  } satisfies FramePlan;
}
