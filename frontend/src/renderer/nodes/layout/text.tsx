import { MarkdownView } from '../../../components/markdown/LazyMarkdownView';
import { toCssColor } from '../../colors';
import type { DrawerTable } from '../drawer';

function contentText(content: unknown): string {
  if (typeof content === 'string') {
    return content;
  }
  return typeof content === 'number' || typeof content === 'boolean' ? String(content) : '';
}

/** A colour field as CSS, or nothing when absent or unreadable (the look's own colour applies). */
export function optionalColor(value: unknown): string | undefined {
  const color = toCssColor(value, '');
  return color === '' ? undefined : color;
}

export const TEXT_DRAWERS: DrawerTable = {
  markdown: (node) => <MarkdownView data={contentText(node.content)} />,
  text: (node) => {
    const large = node.size === 'large';
    return (
      <div style={{ padding: `${large ? 8 : 4}px 0` }}>
        <MarkdownView
          data={contentText(node.content)}
          large={large}
          color={optionalColor(node.color)}
        />
      </div>
    );
  },
};
