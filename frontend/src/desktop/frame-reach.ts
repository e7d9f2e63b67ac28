import { centredAt } from './grid-layout';
import type { Position } from './records';

/**
 * A frame may take at most this share of the desktop's width and height on screen, so its
 * header and close button always fit. It is measured on the layer's logical size: a cap
 * of the page's viewport inside the scaled layer would be scaled once more.
 */
export const FRAME_CAP = { width: 0.9, height: 0.8 };

export interface Size {
  width: number;
  height: number;
}

/**
 * Where a frame of `frame` size is drawn on a layer of `layer` size (logical px): a
 * centred one by its own size, any other at `position`; then kept within the layer's
 * width and below its top. A frame that rests on the first screen (`onFirstScreen`) is
 * kept above its bottom too, dragged or not; one resting on a row below it is reached by
 * scrolling the layer.
 */
export function frameInReach(
  position: Position,
  frame: Size,
  layer: Size,
  { centred = false, onFirstScreen = true }: { centred?: boolean; onFirstScreen?: boolean } = {},
): Position {
  const base = centred ? centredAt(layer.width, layer.height, frame.width, frame.height) : position;
  const within = (value: number, max: number) => Math.min(Math.max(value, 0), Math.max(0, max));
  const bottom = onFirstScreen ? layer.height - frame.height : Number.POSITIVE_INFINITY;
  return { dx: within(base.dx, layer.width - frame.width), dy: within(base.dy, bottom) };
}
