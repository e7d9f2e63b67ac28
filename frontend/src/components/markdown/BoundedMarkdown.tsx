import { memo, useMemo, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import Markdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import { markdownComponents, paragraphStyle } from './markdown-components';
import { BlockSplitter, cutForDrawing, type TextBlock } from './text-blocks';
import { CHARACTERS_PER_FRAME, useProgressiveCount } from './useProgressiveCount';

const PLUGINS = [remarkGfm];

export interface MarkdownTextProps {
  text: string;
  large: boolean;
  color: string | undefined;
  compact?: boolean | undefined;
}

/** One parse of Markdown text; a re-render with the same inputs keeps what was drawn. */
export const MarkdownText = memo(function MarkdownText({
  text,
  large,
  color,
  compact = false,
}: MarkdownTextProps) {
  const components = useMemo(
    () => markdownComponents(large, color, compact),
    [large, color, compact],
  );
  return (
    <Markdown remarkPlugins={PLUGINS} components={components}>
      {text}
    </Markdown>
  );
});

// A plain text cut into pieces of about a frame's worth, each ending after a
// blank or line break where there is one near the end, so no word is split.
function chunks(text: string): string[] {
  const out: string[] = [];
  let at = 0;
  while (at < text.length) {
    let end = Math.min(at + CHARACTERS_PER_FRAME, text.length);
    if (end < text.length) {
      const blank = Math.max(text.lastIndexOf(' ', end - 1), text.lastIndexOf('\n', end - 1));
      if (blank > at + CHARACTERS_PER_FRAME / 2) end = blank + 1;
    }
    out.push(text.slice(at, end));
    at = end;
  }
  return out.length > 0 ? out : [''];
}

// The parts of each block, each drawn in one go: a whole Markdown block, or
// a frame's worth of a plain one.
function partsOf(blocks: readonly TextBlock[]): string[][] {
  return blocks.map((block) => (block.plain ? chunks(block.text) : [block.text]));
}

// Plain text keeps its own line breaks and wraps anywhere, a long word included.
const PLAIN_TEXT = 'whitespace-pre-wrap wrap-anywhere';

interface PlainTextProps {
  text: string;
  style: CSSProperties;
}

/** Text drawn as it is, a frame's worth at a time. */
function ProgressivePlainText({ text, style }: PlainTextProps) {
  const parts = useMemo(() => chunks(text), [text]);
  const sizes = useMemo(() => parts.map((part) => part.length), [parts]);
  const shown = useProgressiveCount(sizes);
  return (
    <div data-testid="plain-text" className={PLAIN_TEXT} style={style}>
      {parts.slice(0, shown).map((part, index) => (
        <div key={index}>{part}</div>
      ))}
    </div>
  );
}

/** The rest of a long text behind a button; drawn as plain text once asked for. */
function ShowAll({ text, style }: PlainTextProps) {
  const [open, setOpen] = useState(false);
  if (open) {
    return <ProgressivePlainText text={text} style={style} />;
  }
  return (
    <button
      type="button"
      data-testid="show-all"
      className="my-2 cursor-pointer rounded-lg border border-black/10 bg-white/70 px-3 py-1 text-[13px] text-[#007aff]"
      onClick={(event) => {
        // The button belongs to the text, not to the widget around it.
        event.stopPropagation();
        setOpen(true);
      }}
    >
      Show all
    </button>
  );
}

export interface BoundedMarkdownProps {
  data: string;
  large: boolean;
  color: string | undefined;
  compact?: boolean | undefined;
}

/**
 * Markdown of any size drawn within the limits of text-blocks.ts: block by
 * block, a frame's worth at a time, each block parsed on its own (so a
 * growing text parses only its last block again), blocks past a limit as
 * plain text, and the text past the drawn limit behind "Show all".
 */
export function BoundedMarkdown({ data, large, color, compact = false }: BoundedMarkdownProps) {
  const splitter = useRef<BlockSplitter | null>(null);
  const { head, tail } = useMemo(() => cutForDrawing(data), [data]);
  const blocks = useMemo(() => (splitter.current ??= new BlockSplitter()).blocks(head), [head]);
  const parts = useMemo(() => partsOf(blocks), [blocks]);
  const sizes = useMemo(() => parts.flat().map((part) => part.length), [parts]);
  const shown = useProgressiveCount(sizes);
  const plain = paragraphStyle(large, color, compact);
  const drawn: ReactNode[] = [];
  let left = shown;
  blocks.forEach((block, index) => {
    const own = (parts[index] ?? []).slice(0, Math.max(left, 0));
    left -= own.length;
    if (own.length === 0) {
      return;
    }
    drawn.push(
      block.plain ? (
        <div key={index} data-testid="plain-text" className={PLAIN_TEXT} style={plain}>
          {own.map((part, chunk) => (
            <div key={chunk}>{part}</div>
          ))}
        </div>
      ) : (
        <MarkdownText key={index} text={block.text} large={large} color={color} compact={compact} />
      ),
    );
  });
  return (
    <>
      {drawn}
      {tail !== '' && shown >= sizes.length && <ShowAll text={tail} style={plain} />}
    </>
  );
}
