import { useEffect, useState } from 'react';

/** How often the bar's clock is renewed. */
const CLOCK_TICK_MS = 1_000;

/**
 * The bar's clock: US English, short weekday and month, day, two-digit hour
 * and minute on a 12-hour clock ("Wed, Dec 16, 01:46 PM"). `timeZone` is the
 * page's own unless given.
 */
export function clockText(date: Date, timeZone?: string): string {
  return new Intl.DateTimeFormat('en-US', {
    weekday: 'short',
    month: 'short',
    day: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
    hour12: true,
    ...(timeZone && { timeZone }),
  }).format(date);
}

/** The clock text, renewed every second while mounted. */
export function useClockText(): string {
  const [text, setText] = useState(() => clockText(new Date()));
  useEffect(() => {
    const timer = setInterval(() => {
      setText(clockText(new Date()));
    }, CLOCK_TICK_MS);
    return () => {
      clearInterval(timer);
    };
  }, []);
  return text;
}
