import { memo, useMemo } from 'react';
import Markdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import { markdownComponents } from './markdown-components';

export interface MarkdownViewProps {
  /** The Markdown text; nothing when absent. */
  data?: string | undefined;
  /** The large look: 28 px bold paragraphs. */
  large?: boolean | undefined;
  /** A CSS colour for the text. */
  color?: string | undefined;
}

const PLUGINS = [remarkGfm];

/**
 * Markdown text from the assistant or a file, with the GitHub extensions
 * (tables, strikethrough, task lists, autolinks). Raw HTML inside it is shown
 * as text; links leave only to the system's browser, and only for outside
 * schemes; code blocks that name a language are highlighted. Parsing is the
 * costly part, so a re-render with the same inputs (a widget redrawn around
 * it) keeps what was drawn.
 */
export const MarkdownView = memo(function MarkdownView({
  data,
  large = false,
  color,
}: MarkdownViewProps) {
  const components = useMemo(() => markdownComponents(large, color), [large, color]);
  return (
    <Markdown remarkPlugins={PLUGINS} components={components}>
      {typeof data === 'string' ? data : ''}
    </Markdown>
  );
});
