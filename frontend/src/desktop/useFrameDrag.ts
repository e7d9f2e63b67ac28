import { useRef, useState, type MouseEvent, type PointerEvent } from 'react';
import type { Position } from './records';

/** Elements on which a press never starts a drag and a click never taps the frame. */
const INTERACTIVE =
  "button, a, input, textarea, select, canvas, [role='button'], [role='slider'], " +
  "[contenteditable='true'], [data-no-drag], [data-window-control]";
/** How far (screen px) a press must move before it counts as a drag. */
const DRAG_THRESHOLD = 5;

const NO_OFFSET: Position = { dx: 0, dy: 0 };

function onInteractive(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(INTERACTIVE) !== null;
}

export interface FrameDragOptions {
  position: Position;
  scale: number;
  onDragEnd: (position: Position) => void;
  onTap: () => void;
}

/**
 * Dragging and tapping a frame: returns the drag offset in logical px, whether
 * a drag runs, and the frame's pointer and click handlers. A press moves
 * nothing until it has gone 5 px; then the frame captures the pointer and
 * follows it. The click that ends a drag is no tap.
 */
export function useFrameDrag({ position, scale, onDragEnd, onTap }: FrameDragOptions) {
  const [offset, setOffset] = useState<Position>(NO_OFFSET);
  const [dragging, setDragging] = useState(false);
  const start = useRef<{ x: number; y: number; pointerId: number } | null>(null);
  const moved = useRef(false);
  const current = useRef<Position>(NO_OFFSET);

  const finish = () => {
    start.current = null;
    current.current = NO_OFFSET;
    setOffset(NO_OFFSET);
    setDragging(false);
  };

  const onPointerDown = (event: PointerEvent<HTMLElement>) => {
    if (onInteractive(event.target)) return;
    start.current = { x: event.clientX, y: event.clientY, pointerId: event.pointerId };
    moved.current = false;
  };

  const onPointerMove = (event: PointerEvent<HTMLElement>) => {
    const from = start.current;
    if (!from) return;
    if (event.buttons === 0) {
      // Released outside the window: the press ends without a drag.
      finish();
      return;
    }
    const x = event.clientX - from.x;
    const y = event.clientY - from.y;
    if (!moved.current) {
      if (Math.hypot(x, y) < DRAG_THRESHOLD) return;
      moved.current = true;
      setDragging(true);
      event.currentTarget.setPointerCapture(from.pointerId);
    }
    current.current = { dx: x / scale, dy: y / scale };
    setOffset(current.current);
  };

  const onPointerEnd = () => {
    if (!start.current) return;
    if (moved.current) {
      onDragEnd({ dx: position.dx + current.current.dx, dy: position.dy + current.current.dy });
    }
    finish();
  };

  const onClick = (event: MouseEvent<HTMLElement>) => {
    if (moved.current) {
      moved.current = false;
      return;
    }
    if (onInteractive(event.target)) return;
    onTap();
  };

  return {
    offset,
    dragging,
    handlers: {
      onPointerDown,
      onPointerMove,
      onPointerUp: onPointerEnd,
      onPointerCancel: onPointerEnd,
      onClick,
    },
  };
}
