import { useEffect, useState } from 'react';

export interface AnimatedValueProps {
  from?: number;
  to?: number;
  /** In milliseconds. */
  duration?: number;
  suffix?: string;
  color?: string;
  /** In px. */
  fontSize?: number;
}

/** Ease-out cubic: fast at first, settling on the end. */
const easeOut = (t: number) => 1 - (1 - t) ** 3;

/**
 * A bold number counting from `from` to `to` over `duration`, eased, shown
 * rounded with its suffix. It starts again from `from` whenever `from`, `to`
 * or `duration` change, and its pending frame is cancelled when it goes away.
 */
export function AnimatedValue({
  from = 0,
  to = 0,
  duration = 1000,
  suffix = '',
  color = '#000',
  fontSize = 16,
}: AnimatedValueProps) {
  const [run, setRun] = useState({ from, to, duration, value: from });
  // A change of the inputs starts a new run from `from` (state adjusted while rendering).
  if (run.from !== from || run.to !== to || run.duration !== duration) {
    setRun({ from, to, duration, value: from });
  }

  useEffect(() => {
    const start = performance.now();
    let frame = 0;
    const step = (now: number) => {
      const t = duration > 0 ? Math.min(1, Math.max(0, now - start) / duration) : 1;
      const value = from + (to - from) * easeOut(t);
      setRun((current) => ({ ...current, value }));
      if (t < 1) {
        frame = requestAnimationFrame(step);
      }
    };
    frame = requestAnimationFrame(step);
    return () => {
      cancelAnimationFrame(frame);
    };
  }, [from, to, duration]);

  return (
    <span data-testid="animated-value" className="font-bold" style={{ fontSize, color }}>
      {`${Math.round(run.value)}${suffix}`}
    </span>
  );
}
