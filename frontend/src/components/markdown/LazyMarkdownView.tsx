import { lazySurface } from '../../ui/lazy-surface';
import type { MarkdownViewProps } from './MarkdownView';

/**
 * The Markdown view, loaded on first use: the Markdown parser and its syntax
 * extensions stay out of the page's entry. Until it arrives the text shows
 * as it is, so nothing jumps in from nowhere.
 */
export const MarkdownView = lazySurface<MarkdownViewProps>(
  () => import('./MarkdownView').then((module) => ({ default: module.MarkdownView })),
  ({ data, color }) => (
    <div className="whitespace-pre-wrap" style={{ color }}>
      {data ?? ''}
    </div>
  ),
);
