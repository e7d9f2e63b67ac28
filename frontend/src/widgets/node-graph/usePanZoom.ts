import { useEffect, useRef, useState, type MouseEvent, type RefObject } from 'react';
import { nextZoom } from './graph-layout';

export interface PanZoom {
  pan: { x: number; y: number };
  zoom: number;
  dragging: boolean;
  /** Mouse handlers of the graph area. */
  handlers: {
    onMouseDown: (event: MouseEvent) => void;
    onMouseMove: (event: MouseEvent) => void;
    onMouseUp: () => void;
    onMouseLeave: () => void;
  };
}

/**
 * Pan by dragging with any mouse button and zoom by the wheel inside `area`;
 * the wheel never scrolls the page (a passive listener could not stop it).
 */
export function usePanZoom(area: RefObject<HTMLElement | null>): PanZoom {
  const [pan, setPan] = useState({ x: 0, y: 0 });
  const [zoom, setZoom] = useState(1);
  const [dragging, setDragging] = useState(false);
  const last = useRef({ x: 0, y: 0 });

  useEffect(() => {
    const element = area.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      setZoom((zoomNow) => nextZoom(zoomNow, event.deltaY));
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => {
      element.removeEventListener('wheel', onWheel);
    };
  }, [area]);

  return {
    pan,
    zoom,
    dragging,
    handlers: {
      onMouseDown: (event) => {
        last.current = { x: event.clientX, y: event.clientY };
        setDragging(true);
      },
      onMouseMove: (event) => {
        if (!dragging) return;
        const dx = event.clientX - last.current.x;
        const dy = event.clientY - last.current.y;
        last.current = { x: event.clientX, y: event.clientY };
        setPan((panNow) => ({ x: panNow.x + dx, y: panNow.y + dy }));
      },
      onMouseUp: () => {
        setDragging(false);
      },
      onMouseLeave: () => {
        setDragging(false);
      },
    },
  };
}
