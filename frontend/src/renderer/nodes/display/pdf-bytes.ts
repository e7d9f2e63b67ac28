import { isInApp } from '../../../platform/bridge';
import { pluginFetch } from '../../../platform/http-plugin';

/** Bytes of one outside PDF fetched to be shown; a larger document gets the error view. */
export const MAX_PDF_BYTES = 64 * 1024 * 1024;
/** How long an outside PDF may take to arrive, or a local one's first bytes to be read. */
export const PDF_FETCH_DEADLINE_MS = 30_000;
// A PDF's header ("%PDF-") lies within its first 1,024 bytes.
const HEADER_WINDOW = 1024;
const PDF_MAGIC = [0x25, 0x50, 0x44, 0x46, 0x2d];

/** True when `bytes` start (within the first 1,024) with a PDF's header. */
export function hasPdfSignature(bytes: Uint8Array): boolean {
  const end = Math.min(bytes.length, HEADER_WINDOW) - PDF_MAGIC.length;
  for (let at = 0; at <= end; at += 1) {
    if (PDF_MAGIC.every((byte, i) => bytes[at + i] === byte)) {
      return true;
    }
  }
  return false;
}

async function readAtMost(
  response: Response,
  limit: number,
  signal: AbortSignal,
): Promise<Uint8Array<ArrayBuffer>> {
  if (!response.body) {
    return new Uint8Array();
  }
  const reader = response.body.getReader();
  const pieces: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    if (signal.aborted) {
      await reader.cancel();
      throw new Error('the document took too long');
    }
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      await reader.cancel();
      throw new Error('the document is too large');
    }
    pieces.push(value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

/**
 * The address a PDF frame may show for `url` (already allowed by frameUrl):
 * a local file (asset:) itself, once its first bytes are a PDF's; an outside
 * document fetched whole (through the HTTP plugin inside the application, so
 * the page's own origin never loads it), checked by its bytes' signature and
 * handed back as an object URL of a PDF Blob, which the caller revokes.
 * Rejects when the bytes are no PDF, too large, late or unreadable.
 */
export async function pdfFrameSource(
  url: string,
  signal: AbortSignal,
): Promise<{ src: string; objectUrl: boolean }> {
  const deadline = AbortSignal.any([signal, AbortSignal.timeout(PDF_FETCH_DEADLINE_MS)]);
  if (url.startsWith('asset:')) {
    const response = await fetch(url, {
      headers: { Range: `bytes=0-${String(HEADER_WINDOW - 1)}` },
      signal: deadline,
    });
    const head = await readAtMost(response, MAX_PDF_BYTES, deadline);
    if (!response.ok || !hasPdfSignature(head)) {
      throw new Error('the file is not a PDF');
    }
    return { src: url, objectUrl: false };
  }
  const load = isInApp() ? pluginFetch : fetch;
  const response = await load(url, { signal: deadline });
  if (!response.ok) {
    throw new Error(`the server answered ${String(response.status)}`);
  }
  const bytes = await readAtMost(response, MAX_PDF_BYTES, deadline);
  if (!hasPdfSignature(bytes)) {
    throw new Error('the document is not a PDF');
  }
  const blob = new Blob([bytes], { type: 'application/pdf' });
  return { src: URL.createObjectURL(blob), objectUrl: true };
}
