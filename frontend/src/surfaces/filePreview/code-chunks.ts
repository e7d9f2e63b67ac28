/**
 * Above this many characters a text is drawn in blocks of lines: the engine lays out a single
 * text node of a 2 MB file for seconds, and highlighting it whole takes seconds more. Smaller
 * texts are drawn and highlighted in one piece, exactly.
 */
export const CHUNKED_ABOVE_CHARS = 100_000;

/** Lines in one block: a few screens, highlighted in a few milliseconds. */
export const CHUNK_LINES = 200;

/**
 * How far past its CHUNK_LINES a block may run to end on a blank line: a block is highlighted
 * on its own, so ending where a statement or comment is unlikely to continue keeps most
 * multi-line tokens whole.
 */
export const CHUNK_STRETCH_LINES = 100;

export interface TextChunk {
  /** The block's text, each line with its line break. */
  text: string;
  lines: number;
}

/** Splits a text into blocks of about CHUNK_LINES lines, each ending on a blank line if near. */
export function chunkLines(text: string): TextChunk[] {
  const lines = text.split('\n');
  const chunks: TextChunk[] = [];
  let start = 0;
  while (start < lines.length) {
    let end = Math.min(start + CHUNK_LINES, lines.length);
    const limit = Math.min(end + CHUNK_STRETCH_LINES, lines.length);
    for (let at = end; at < limit; at += 1) {
      if (lines[at - 1]?.trim() === '') {
        end = at;
        break;
      }
    }
    const last = end === lines.length;
    const body = lines.slice(start, end).join('\n');
    chunks.push({ text: last ? body : `${body}\n`, lines: end - start });
    start = end;
  }
  return chunks;
}
