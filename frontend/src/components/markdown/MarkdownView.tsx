import { memo } from 'react';
import { BoundedMarkdown, MarkdownText } from './BoundedMarkdown';
import { fitsOneParse } from './text-blocks';

export interface MarkdownViewProps {
  /** The Markdown text; nothing when absent. */
  data?: string | undefined;
  /** The large look: 28 px bold paragraphs. */
  large?: boolean | undefined;
  /** The narrow panel's look: small headings and code, light-blue links. */
  compact?: boolean | undefined;
  /** A CSS colour for the text. */
  color?: string | undefined;
  /** The text is still growing (a streamed answer): it is drawn block by block. */
  streaming?: boolean | undefined;
}

/**
 * Markdown text from the assistant or a file, with the GitHub extensions
 * (tables, strikethrough, task lists, autolinks). Raw HTML inside it is shown
 * as text; links leave only to the system's browser, and only for outside
 * schemes; code blocks that name a language are highlighted. Parsing is the
 * costly part, so a re-render with the same inputs (a widget redrawn around
 * it) keeps what was drawn. A text too long or too deeply nested for one
 * parse, or still streaming, is drawn in bounded blocks (BoundedMarkdown):
 * what is past a limit shows as plain text, never dropped.
 */
export const MarkdownView = memo(function MarkdownView({
  data,
  large = false,
  compact = false,
  color,
  streaming = false,
}: MarkdownViewProps) {
  const text = typeof data === 'string' ? data : '';
  if (!streaming && fitsOneParse(text)) {
    return <MarkdownText text={text} large={large} color={color} compact={compact} />;
  }
  return <BoundedMarkdown data={text} large={large} color={color} compact={compact} />;
});
