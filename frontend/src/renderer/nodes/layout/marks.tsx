import { toCssColor } from '../../colors';
import { toNumber } from '../../fields';
import { NamedIcon } from '../../icons/NamedIcon';
import type { NodeObject } from '../../family';
import type { DrawerTable, NodeDrawer } from '../drawer';
import { optionalColor } from './text';

const LINE = 'rgba(0,0,0,0.1)';

const divider: NodeDrawer = (node: NodeObject) => {
  const color = toCssColor(node.color, LINE);
  const margin = toNumber(node.margin) ?? 8;
  if (node.vertical) {
    return (
      <div
        role="separator"
        aria-orientation="vertical"
        style={{
          width: 1,
          height: toNumber(node.height) ?? '100%',
          margin: `0 ${margin}px`,
          backgroundColor: color,
        }}
      />
    );
  }
  return (
    <div
      role="separator"
      style={{
        height: 1,
        width: toNumber(node.width) ?? '100%',
        margin: `${margin}px 0`,
        backgroundColor: color,
      }}
    />
  );
};

export const MARK_DRAWERS: DrawerTable = {
  icon: (node) => (
    <NamedIcon
      name={node.name ?? 'error'}
      size={toNumber(node.size) ?? 24}
      color={optionalColor(node.color) ?? 'currentColor'}
    />
  ),
  divider,
  hr: divider,
  separator: divider,
};
