import { useRef, useState, type PointerEvent, type WheelEvent } from 'react';

const MIN_ZOOM = 0.5;
const MAX_ZOOM = 8;

/** An image fitted to the area: the wheel zooms, dragging pans, a double click resets. */
export function ImageViewer({ url, name }: { url: string; name: string }) {
  const [zoom, setZoom] = useState(1);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const [dragging, setDragging] = useState(false);
  const start = useRef({ x: 0, y: 0, ox: 0, oy: 0 });

  const onWheel = (event: WheelEvent) => {
    const factor = event.deltaY < 0 ? 1.1 : 0.9;
    setZoom((z) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, z * factor)));
  };
  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    event.currentTarget.setPointerCapture(event.pointerId);
    start.current = { x: event.clientX, y: event.clientY, ox: offset.x, oy: offset.y };
    setDragging(true);
  };
  const onPointerMove = (event: PointerEvent) => {
    if (!dragging) return;
    const s = start.current;
    setOffset({ x: s.ox + event.clientX - s.x, y: s.oy + event.clientY - s.y });
  };
  const stop = () => {
    setDragging(false);
  };
  const cursor = zoom > 1 ? (dragging ? 'cursor-grabbing' : 'cursor-grab') : '';

  return (
    <div
      className={`flex h-full items-center justify-center overflow-hidden bg-surface-grey select-none ${cursor}`}
      onWheel={onWheel}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={stop}
      onPointerCancel={stop}
      onDoubleClick={() => {
        setZoom(1);
        setOffset({ x: 0, y: 0 });
      }}
    >
      <img
        src={url}
        alt={name}
        draggable={false}
        className="max-h-full max-w-full object-contain"
        style={{
          transform: `translate(${offset.x}px, ${offset.y}px) scale(${zoom})`,
          transition: dragging ? 'none' : 'transform 0.1s',
        }}
      />
    </div>
  );
}
