import { useCallback, useEffect, useRef } from 'react';

/**
 * The control's own one-shot timer: `restart(fn, ms)` cancels a pending run
 * and schedules `fn`; a pending run is dropped when the control goes away.
 */
export function useControlTimer(): (fn: () => void, ms: number) => void {
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(
    () => () => {
      clearTimeout(timer.current);
    },
    [],
  );
  return useCallback((fn: () => void, ms: number) => {
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = undefined;
      fn();
    }, ms);
  }, []);
}
