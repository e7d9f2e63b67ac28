import { lazySurface } from '../../ui/lazy-surface';
import type { MarkdownViewProps } from './MarkdownView';
import { CHARACTERS_PER_FRAME } from './useProgressiveCount';

/**
 * The Markdown view, loaded on first use: the Markdown parser and its syntax
 * extensions stay out of the page's entry. Until it arrives the start of the
 * text shows as it is, so nothing jumps in from nowhere: a frame's worth of
 * it, since an answer streaming in meanwhile may grow to megabytes, which
 * drawn whole held the desktop for seconds on every piece.
 */
export const MarkdownView = lazySurface<MarkdownViewProps>(
  () => import('./MarkdownView').then((module) => ({ default: module.MarkdownView })),
  ({ data, color }) => (
    <div className="whitespace-pre-wrap" style={{ color }}>
      {(data ?? '').slice(0, CHARACTERS_PER_FRAME)}
    </div>
  ),
);
