import { MarkdownView } from '../../../components/markdown/LazyMarkdownView';
import { toCssColor } from '../../colors';
import type { DrawerTable } from '../drawer';
import { textField } from '../field-text';

const contentText = (content: unknown): string => textField(content) ?? '';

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
