import type { CSSProperties, ReactNode } from 'react';
import { toCssColor } from '../../colors';
import { alignToFlex, toCssPadding, toNumber } from '../../fields';
import type { NodeObject } from '../../family';
import { textField } from '../field-text';
import { drawChild, drawChildren, drawChildrenOrChild } from '../children';
import type { DrawerTable, NodeDrawer } from '../drawer';

/** A size that may also be a CSS text ("50%"): numbers and numeric texts in px, other text as given. */
function cssSize(value: unknown): number | string | undefined {
  const number = toNumber(value);
  if (number !== undefined) {
    return number;
  }
  return typeof value === 'string' && value.trim() !== '' ? value : undefined;
}

// A transform value as written: the one text reader's rule, except that a boolean means no
// angle, factor or distance, so it counts as not given.
function written(value: unknown): string | undefined {
  return typeof value === 'boolean' ? undefined : textField(value);
}

/** A plain box of the classes `look` and of `style` (the node's own values) around its child. */
function boxed(
  style: (node: NodeObject, type: string) => CSSProperties | undefined,
  look?: string,
): NodeDrawer {
  return (node, widgetId, type) => (
    <div className={look} style={style(node, type)}>
      {drawChild(node, widgetId)}
    </div>
  );
}

// A box whose look is all classes.
const noStyle = () => undefined;

function transformOf(node: NodeObject): string | undefined {
  // One transform only, the values inserted as given.
  const rotate = written(node.rotateZ);
  if (rotate !== undefined) {
    return `rotate(${rotate}rad)`;
  }
  const scale = written(node.scale);
  if (scale !== undefined) {
    return `scale(${scale})`;
  }
  const x = written(node.translateX);
  const y = written(node.translateY);
  if (x !== undefined || y !== undefined) {
    return `translate(${x ?? '0'}px, ${y ?? '0'}px)`;
  }
  return undefined;
}

const PANEL: CSSProperties = {
  background: 'rgba(255,255,255,0.95)',
  border: '1px solid rgba(0,0,0,0.1)',
  borderRadius: 16,
  padding: 16,
  boxShadow: '0 10px 40px rgba(0,0,0,0.18)',
  width: '100%',
  boxSizing: 'border-box',
};

function panel(node: NodeObject, widgetId: string | undefined): ReactNode {
  const hasChildren = Array.isArray(node.children) && node.children.length > 0;
  return (
    <div style={PANEL}>
      {hasChildren ? drawChildren(node, widgetId) : drawChild(node, widgetId)}
    </div>
  );
}

const scrollable: NodeDrawer = (node, widgetId) => (
  <div className="flex h-full w-full flex-1 flex-col overflow-auto">
    {drawChildrenOrChild(node, widgetId)}
  </div>
);

const clip = boxed((node, type) => ({
  width: '100%',
  height: '100%',
  overflow: 'hidden',
  borderRadius: toNumber(node.borderRadius) ?? (type === 'clip_oval' ? '50%' : 0),
}));

const sized = boxed((node) => ({
  width: cssSize(node.width),
  height: cssSize(node.height),
  minWidth: toNumber(node.minWidth),
  maxWidth: toNumber(node.maxWidth),
  minHeight: toNumber(node.minHeight),
  maxHeight: toNumber(node.maxHeight),
}));

const animated = boxed(() => ({ transition: 'all 0.3s ease-in-out' }));

export const BOX_DRAWERS: DrawerTable = {
  container: boxed((node) => ({
    padding: toCssPadding(node.padding),
    margin: toCssPadding(node.margin),
    width: toNumber(node.width),
    height: toNumber(node.height),
    backgroundColor: toCssColor(node.color),
    borderRadius: toNumber(node.borderRadius) ?? 0,
    boxShadow: node.shadow === true ? '0 4px 10px rgba(0,0,0,0.1)' : undefined,
    overflow: 'auto',
  })),
  padding: boxed((node) => ({ padding: toCssPadding(node.padding) })),
  align: boxed(
    (node) => ({
      justifyContent: alignToFlex(toNumber(node.x) ?? 0),
      alignItems: alignToFlex(toNumber(node.y) ?? 0),
    }),
    'flex w-full',
  ),
  center: boxed(noStyle, 'flex w-full items-center justify-center'),
  transform: boxed((node) => ({ transform: transformOf(node) })),
  fractionally_sized_box: boxed((node) => {
    const width = toNumber(node.widthFactor);
    const height = toNumber(node.heightFactor);
    return {
      width: width === undefined ? undefined : `${width * 100}%`,
      height: height === undefined ? undefined : `${height * 100}%`,
    };
  }),
  scrollable,
  single_child_scroll_view: scrollable,
  list_view: scrollable,
  grid_view: scrollable,
  clip_rrect: clip,
  clip_rect: clip,
  clip_oval: clip,
  clip_path: clip,
  opacity: boxed((node) => ({ opacity: toNumber(node.opacity) ?? 1 })),
  aspect_ratio: boxed(
    (node) => ({ aspectRatio: toNumber(node.aspectRatio) ?? toNumber(node.ratio) ?? 1 }),
    'w-full',
  ),
  sized_box: sized,
  constrained_box: sized,
  intrinsic_width: boxed(noStyle, 'h-full w-max'),
  intrinsic_height: boxed(noStyle, 'h-max w-full'),
  bottom_sheet: panel,
  dialog: panel,
  alert_dialog: panel,
  hero: animated,
  animated_container: animated,
  animated_opacity: animated,
  animated_size: animated,
  safe_area: boxed(noStyle, 'h-full w-full py-4'),
};
