// One formatter for every caller: building one per call costs more than the text.
const CLOCK_24H = new Intl.DateTimeFormat(undefined, {
  hour: '2-digit',
  minute: '2-digit',
  second: '2-digit',
  hourCycle: 'h23',
});

/** The time of `ms` (since 1970) on a 24-hour clock in the locale's format; "" when not finite. */
export function clockTime24(ms: number): string {
  return Number.isFinite(ms) ? CLOCK_24H.format(ms) : '';
}
