export interface Size {
  w: number;
  h: number;
}
export interface Point {
  x: number;
  y: number;
}

export const MIN_W = 420;
export const MIN_H = 320;
/** How much of the window stays on screen when it is dragged to an edge. */
const KEEP_VISIBLE = 120;
const KEEP_HEADER = 56;

export function openingSize(screen: Size): Size {
  return {
    w: Math.min(900, Math.max(MIN_W, screen.w - 100)),
    h: Math.min(700, Math.max(MIN_H, screen.h - 120)),
  };
}

/** A position kept where the header can still be reached. */
export function keptPosition(point: Point, width: number, screen: Size): Point {
  return {
    x: Math.min(Math.max(point.x, KEEP_VISIBLE - width), screen.w - KEEP_VISIBLE),
    y: Math.min(Math.max(point.y, 0), screen.h - KEEP_HEADER),
  };
}

export function keptSize(size: Size, screen: Size): Size {
  return {
    w: Math.min(Math.max(size.w, MIN_W), Math.max(MIN_W, screen.w - 24)),
    h: Math.min(Math.max(size.h, MIN_H), Math.max(MIN_H, screen.h - 24)),
  };
}
