// Markdown from the assistant can be of any size and shape, and the parser's
// time grows faster than the text for some shapes (one long paragraph, deep
// quotes or lists, runs of brackets and emphasis marks), while the page does
// nothing else. So a text is drawn in blocks (cut at blank lines outside
// fenced code), each block parsed on its own and only when it is within the
// limits below; a block past a limit is drawn as plain text, and text past
// the drawn limit waits behind "Show all". Nothing is ever dropped.

/**
 * Characters of one text drawn at once; the rest is shown on request, as
 * plain text. The engine lays out about 70 KiB of text a second on a slow
 * machine with software drawing, so this keeps a first draw near 2 s.
 */
export const MAX_DRAWN_TEXT = 128 * 1024;
/** Characters of one block parsed as Markdown (a longer paragraph is plain text). */
export const MAX_MARKDOWN_BLOCK = 8 * 1024;
/** Characters of one fenced code block parsed (code is cheap to read, costly to draw). */
export const MAX_CODE_BLOCK = 64 * 1024;
/** Levels of block quotes and lists on one line parsed as Markdown. */
export const MAX_TEXT_NESTING = 12;
/** Markup characters (brackets, emphasis, pipes …) in one block parsed as Markdown. */
export const MAX_BLOCK_MARKS = 400;

const FENCE = /^ {0,3}(```|~~~)/;
// The characters that open the parser's costly searches for a closing partner.
const MARKS = /[[\]()*_~`<>|!\\]/g;

/** A block of a text: its Markdown, and whether it is drawn as plain text. */
export interface TextBlock {
  text: string;
  plain: boolean;
}

// Quote and list levels at the start of a line: each ">" and each list
// marker, and every two columns of indentation (a nested list's step).
function lineNesting(line: string): number {
  let depth = 0;
  let indent = 0;
  let i = 0;
  while (i < line.length && depth <= MAX_TEXT_NESTING) {
    const c = line[i];
    if (c === ' ') {
      indent += 1;
      i += 1;
    } else if (c === '\t') {
      indent += 4;
      i += 1;
    } else if (c === '>') {
      depth += 1;
      i += 1;
    } else if ((c === '-' || c === '*' || c === '+') && (line[i + 1] ?? ' ') === ' ') {
      depth += 1;
      i += 2;
    } else {
      const marker = /^\d{1,9}[.)](?: |$)/.exec(line.slice(i, i + 12));
      if (!marker) break;
      depth += 1;
      i += marker[0].length;
    }
  }
  return depth + Math.floor(indent / 2);
}

/** True when a block is past a limit of the parser and is drawn as plain text. */
export function isPlainBlock(text: string): boolean {
  if (FENCE.test(text)) {
    return text.length > MAX_CODE_BLOCK;
  }
  if (text.length > MAX_MARKDOWN_BLOCK) {
    return true;
  }
  if ((text.match(MARKS)?.length ?? 0) > MAX_BLOCK_MARKS) {
    return true;
  }
  return text.split('\n').some((line) => lineNesting(line) > MAX_TEXT_NESTING);
}

/**
 * The blocks of a growing text, kept between calls: when the new text
 * continues the old one, only what follows the last finished line is read,
 * so a stream of pieces costs time in proportion to its length. A text that
 * does not continue the last one is read afresh.
 */
export class BlockSplitter {
  private source = '';
  private done: TextBlock[] = [];
  // Where the block being read starts, and the first character not yet read.
  private blockStart = 0;
  private lineStart = 0;
  private fenced = false;

  /** The blocks of `text` (at least one, maybe empty). */
  blocks(text: string): TextBlock[] {
    if (!text.startsWith(this.source)) {
      this.source = '';
      this.done = [];
      this.blockStart = 0;
      this.lineStart = 0;
      this.fenced = false;
    }
    this.source = text;
    for (
      let end = text.indexOf('\n', this.lineStart);
      end !== -1;
      end = text.indexOf('\n', end + 1)
    ) {
      const line = text.slice(this.lineStart, end);
      if (FENCE.test(line)) {
        this.fenced = !this.fenced;
      }
      if (!this.fenced && line.trim() === '') {
        this.finish(this.lineStart);
        this.blockStart = end + 1;
      }
      this.lineStart = end + 1;
    }
    const rest = text.slice(this.blockStart);
    const last = rest.trim() === '' && this.done.length > 0 ? [] : [block(rest.replace(/\n$/, ''))];
    return [...this.done, ...last];
  }

  private finish(end: number): void {
    const text = this.source.slice(this.blockStart, end).replace(/\n$/, '');
    if (text.trim() !== '') {
      this.done.push(block(text));
    }
  }
}

function block(text: string): TextBlock {
  return { text, plain: isPlainBlock(text) };
}

/** The blocks of a whole text, as `BlockSplitter` reads it. */
export function textBlocks(text: string): TextBlock[] {
  return new BlockSplitter().blocks(text);
}

/** True when a text can be parsed whole without passing a limit. */
export function fitsOneParse(text: string): boolean {
  return text.length <= MAX_MARKDOWN_BLOCK && !isPlainBlock(text);
}

/** A text cut where drawing stops: the part drawn at once and the part behind "Show all". */
export function cutForDrawing(text: string): { head: string; tail: string } {
  if (text.length <= MAX_DRAWN_TEXT) {
    return { head: text, tail: '' };
  }
  // At a line break near the limit when there is one, so no line is split.
  const lineEnd = text.lastIndexOf('\n', MAX_DRAWN_TEXT - 1);
  const cut = lineEnd > MAX_DRAWN_TEXT / 2 ? lineEnd + 1 : MAX_DRAWN_TEXT;
  return { head: text.slice(0, cut), tail: text.slice(cut) };
}
