import { useCallback, useEffect, useRef, useState } from 'react';

/** A notice line: its text and whether it reports a failure. */
export interface ToastNotice {
  text: string;
  error: boolean;
}

/** How long a notice stays when the caller names no time. */
export const TOAST_MS = 3000;

/**
 * The notice shown now (or null) and `show(text, error)`, which replaces it
 * and hides it `ms` later. The timer goes with the component.
 */
export function useToast(ms = TOAST_MS) {
  const [toast, setToast] = useState<ToastNotice | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const show = useCallback(
    (text: string, error = false) => {
      clearTimeout(timer.current);
      setToast({ text, error });
      timer.current = setTimeout(() => {
        setToast(null);
      }, ms);
    },
    [ms],
  );
  useEffect(
    () => () => {
      clearTimeout(timer.current);
    },
    [],
  );
  return [toast, show] as const;
}
