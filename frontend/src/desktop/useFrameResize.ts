import { useRef, useState, type PointerEvent, type RefObject } from 'react';

export interface Size {
  width: number;
  height: number;
}

const MIN: Size = { width: 200, height: 150 };
const MAX: Size = { width: 1200, height: 900 };
/** Where a resize starts when the frame has not been drawn yet. */
const FALLBACK: Size = { width: 450, height: 300 };

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/**
 * The frame's corner handle: returns the size set by resizing (absent until
 * the first resize) and the handle's pointer handlers. The pointer is
 * captured by the handle, so the frame never sees the press as a drag.
 */
export function useFrameResize(panel: RefObject<HTMLElement | null>, scale: number) {
  const [size, setSize] = useState<Size | null>(null);
  const start = useRef<{ x: number; y: number; size: Size } | null>(null);

  const onPointerDown = (event: PointerEvent<HTMLElement>) => {
    event.stopPropagation();
    event.currentTarget.setPointerCapture(event.pointerId);
    const drawn = panel.current;
    const from =
      size ??
      (drawn && drawn.offsetWidth > 0
        ? { width: drawn.offsetWidth, height: drawn.offsetHeight }
        : FALLBACK);
    start.current = { x: event.clientX, y: event.clientY, size: from };
  };
  const onPointerMove = (event: PointerEvent<HTMLElement>) => {
    const from = start.current;
    if (!from) return;
    event.stopPropagation();
    setSize({
      width: clamp(from.size.width + (event.clientX - from.x) / scale, MIN.width, MAX.width),
      height: clamp(from.size.height + (event.clientY - from.y) / scale, MIN.height, MAX.height),
    });
  };
  const onPointerEnd = (event: PointerEvent<HTMLElement>) => {
    if (!start.current) return;
    event.stopPropagation();
    start.current = null;
  };

  return {
    size,
    handle: {
      onPointerDown,
      onPointerMove,
      onPointerUp: onPointerEnd,
      onPointerCancel: onPointerEnd,
    },
  };
}
