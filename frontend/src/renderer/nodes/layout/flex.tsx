import { crossAxisToCss, mainAxisToCss, toNumber } from '../../fields';
import type { NodeObject } from '../../family';
import { drawChild, drawChildren } from '../children';
import type { DrawerTable } from '../drawer';

function axes(node: NodeObject) {
  return {
    justifyContent: mainAxisToCss(node.mainAxisAlignment),
    alignItems: crossAxisToCss(node.crossAxisAlignment),
  };
}

export const FLEX_DRAWERS: DrawerTable = {
  column: (node, widgetId) => (
    <div
      style={{
        display: 'flex',
        flexDirection: 'column',
        width: '100%',
        gap: toNumber(node.spacing) ?? 0,
        overflowY: node.scrollable === true ? 'auto' : undefined,
        ...axes(node),
      }}
    >
      {drawChildren(node, widgetId)}
    </div>
  ),
  row: (node, widgetId) => {
    const gap = toNumber(node.spacing) ?? 0;
    const wrap = node.wrap === true;
    return (
      <div
        style={{
          display: 'flex',
          flexDirection: 'row',
          flexWrap: wrap ? 'wrap' : undefined,
          gap,
          overflowX: !wrap && node.scrollable === true ? 'auto' : undefined,
          ...axes(node),
        }}
      >
        {drawChildren(node, widgetId)}
      </div>
    );
  },
  wrap: (node, widgetId) => (
    <div
      style={{
        display: 'flex',
        flexDirection: 'row',
        flexWrap: 'wrap',
        rowGap: toNumber(node.runSpacing) ?? 0,
        columnGap: toNumber(node.spacing) ?? 0,
        ...axes(node),
      }}
    >
      {drawChildren(node, widgetId)}
    </div>
  ),
  expanded: (node, widgetId) => (
    <div className="min-h-0 min-w-0" style={{ flex: toNumber(node.flex) ?? 1 }}>
      {drawChild(node, widgetId)}
    </div>
  ),
  flexible: (node, widgetId) => (
    <div className="min-h-0 min-w-0 shrink basis-0" style={{ flexGrow: toNumber(node.flex) ?? 1 }}>
      {drawChild(node, widgetId)}
    </div>
  ),
  spacer: (node) => (
    <div
      style={{
        flex: toNumber(node.flex) ?? 1,
        minHeight: toNumber(node.height),
        minWidth: toNumber(node.width),
      }}
    />
  ),
  grid: (node, widgetId) => {
    const count = toNumber(node.crossAxisCount);
    // A count that is no whole positive number is the default.
    const columns = count !== undefined && Number.isInteger(count) && count > 0 ? count : 2;
    return (
      <div
        style={{
          display: 'grid',
          gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`,
          columnGap: toNumber(node.crossAxisSpacing) ?? 8,
          rowGap: toNumber(node.mainAxisSpacing) ?? 8,
        }}
      >
        {drawChildren(node, widgetId)}
      </div>
    );
  },
};
