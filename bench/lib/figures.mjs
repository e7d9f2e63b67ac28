// The figures every benchmark prints: quantiles of its timings, the page's frame intervals, and
// the machine's load beside them (the machine is shared, so a figure without its load says
// little).
import { loadavg } from 'node:os';

/** The value at quantile `q` (0..1) of `sorted` (ascending). */
export function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

/** Count, median, 95th percentile and largest of `values` (ms), to 0.01 ms. */
export function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const round = (v) => +v.toFixed(2);
  return {
    n: sorted.length,
    median: round(quantile(sorted, 0.5)),
    p95: round(quantile(sorted, 0.95)),
    max: round(sorted[sorted.length - 1]),
  };
}

/** Frames, median, 95th percentile and longest of requestAnimationFrame intervals (ms). */
export function frameFigures(deltas) {
  const { n, median, p95, max } = spread(deltas);
  return { frames: n, p50: median, p95, max };
}

/** The load averages over 1, 5 and 15 minutes, as uptime prints them. */
export const machineLoad = () =>
  loadavg()
    .map((v) => v.toFixed(2))
    .join(' ');
