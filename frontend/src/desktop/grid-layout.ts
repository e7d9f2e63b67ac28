import type { Position, Widget } from './records';

export const COLUMNS = 3;
export const COLUMN_WIDTH = 280;
export const ROW_HEIGHT = 245;
export const GAP = 24;
const ROWS_SEARCHED = 100;
const TOP_MARGIN = 20;
/** The height a lone self-sizing widget is centred with. */
const LONE_SELF_SIZED_HEIGHT = 450;
export const REFERENCE = { width: 1440, height: 900 };
const SCALE_MIN = 0.5;
const SCALE_MAX = 1.2;

/** The width of a widget spanning `span` columns. */
export const spanWidth = (span: number) => span * COLUMN_WIDTH + (span - 1) * GAP;

/**
 * New positions for the widgets of one workspace on a layer of W × H logical
 * px: a lone widget after the intro is centred, the others fill a
 * three-column grid row by row; a widget that finds no place keeps its own.
 */
export function layoutWidgets(
  widgets: readonly Widget[],
  width: number,
  height: number,
  introActive: boolean,
): Widget[] {
  if (widgets.length === 0) return [...widgets];
  const only = widgets[0];
  if (widgets.length === 1 && only && !introActive) {
    const w = spanWidth(only.colSpan);
    const h = only.overrideHeight ?? (only.dynamicHeight ? LONE_SELF_SIZED_HEIGHT : ROW_HEIGHT);
    return [{ ...only, centred: true, position: centredAt(width, height, w, h) }];
  }
  const left = (width - spanWidth(COLUMNS)) / 2;
  const taken = Array.from({ length: ROWS_SEARCHED }, () =>
    new Array<boolean>(COLUMNS).fill(false),
  );
  return widgets.map((unplaced) => {
    const widget = unplaced.centred === true ? { ...unplaced, centred: false } : unplaced;
    const span = widget.colSpan;
    for (let row = 0; row < ROWS_SEARCHED; row += 1) {
      const cells = taken[row] ?? [];
      for (let col = 0; col <= COLUMNS - span; col += 1) {
        if (cells.slice(col, col + span).every((cell) => !cell)) {
          cells.fill(true, col, col + span);
          return {
            ...widget,
            position: {
              dx: left + col * (COLUMN_WIDTH + GAP),
              dy: TOP_MARGIN + row * (ROW_HEIGHT + GAP),
            },
          };
        }
      }
    }
    return widget;
  });
}

/** Where a lone widget of `w` × `h` sits on a layer of `width` × `height`: centred, a little high. */
export const centredAt = (width: number, height: number, w: number, h: number): Position => ({
  dx: (width - w) / 2,
  dy: (height - h) / 2 - TOP_MARGIN,
});

/** The widget layer's scale and logical size for a measured desktop area. */
export function layerScale(areaWidth: number, areaHeight: number) {
  const raw = Math.min(areaWidth / REFERENCE.width, areaHeight / REFERENCE.height);
  const scale = Math.min(SCALE_MAX, Math.max(SCALE_MIN, raw));
  return { scale, width: areaWidth / scale, height: areaHeight / scale };
}
