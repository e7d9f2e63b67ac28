// Ages as short texts: each unit until the next one begins, in seconds.
type Unit = readonly [below: number, size: number, suffix: string];
const DAYS: Unit = [Infinity, 86_400, 'd'];
const UNITS: readonly Unit[] = [[3600, 60, 'm'], [86_400, 3600, 'h'], DAYS];

/** "{n}m ago", "{n}h ago" or "{n}d ago" for an age of at least a minute, n made whole by `round`. */
export function agoText(seconds: number, round: (n: number) => number = Math.floor): string {
  const [, size, suffix] = UNITS.find(([below]) => seconds < below) ?? DAYS;
  return `${String(round(seconds / size))}${suffix} ago`;
}

/**
 * How long ago `timestamp` (ms since 1970) was at `now`, in whole units rounded
 * down: "Just now" under a minute, then minutes, hours and days.
 */
export function relativeTime(timestamp: number, now: number = Date.now()): string {
  const seconds = Math.max(0, Math.floor((now - timestamp) / 1000));
  if (seconds < 60) return 'Just now';
  return agoText(seconds);
}
