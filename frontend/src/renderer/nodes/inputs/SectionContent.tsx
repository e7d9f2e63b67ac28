import { MarkdownView } from '../../../components/markdown/LazyMarkdownView';
import { GeneratedNode } from '../../GeneratedNode';
import { isNodeObject } from './node-fields';

export interface SectionContentProps {
  content: unknown;
  widgetId: string | undefined;
}

/** A tab's or section's content: an object as a node of the same widget, a text as Markdown. */
export function SectionContent({ content, widgetId }: SectionContentProps) {
  if (isNodeObject(content)) {
    return <GeneratedNode node={content} widgetId={widgetId} />;
  }
  if (typeof content === 'string') {
    return <MarkdownView data={content} />;
  }
  return null;
}
