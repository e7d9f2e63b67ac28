/** The current tab after closing tab `closed` of `count`, the current being `current`. */
export function currentAfterClose(current: number, closed: number, count: number): number {
  if (closed < current) return current - 1;
  if (closed === current && count > 1) return Math.max(0, current - 1);
  return current;
}

/** The current tab kept inside a list of `count` files. */
export function clampCurrent(current: number, count: number): number {
  return count === 0 ? 0 : Math.min(Math.max(0, current), count - 1);
}
