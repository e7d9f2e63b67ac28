import { useLayoutEffect, useState, type RefObject } from 'react';
import { REFERENCE } from './grid-layout';

export interface AreaSize {
  width: number;
  height: number;
}

/** The observed size of `area`; the reference 1440 × 900 until the first measurement. */
export function useAreaSize(area: RefObject<HTMLElement | null>): AreaSize {
  const [size, setSize] = useState<AreaSize>(REFERENCE);
  useLayoutEffect(() => {
    const element = area.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const measure = () => {
      const { clientWidth: width, clientHeight: height } = element;
      if (width === 0 || height === 0) return;
      setSize((old) => (old.width === width && old.height === height ? old : { width, height }));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => {
      observer.disconnect();
    };
  }, [area]);
  return size;
}
