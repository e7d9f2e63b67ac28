// The geometry of the charts, computed in one pass over the entries. Bar heights and pie
// shares count a negative value as 0 (it would draw a rectangle of negative height or an arc
// running backwards); line and scatter keep it, their baseline moves down instead.

import { cutText } from '../../../lib/cut-text';

// Spreading a long list into Math.max would overflow the call stack; a fold never does.
const largest = (values: readonly number[], floor: number) =>
  values.reduce((a, b) => Math.max(a, b), floor);
const smallest = (values: readonly number[], ceiling: number) =>
  values.reduce((a, b) => Math.min(a, b), ceiling);

export interface PieSlice {
  /** An SVG path, or absent for a slice that is the whole pie (drawn as a full disc). */
  path?: string;
  index: number;
}

const PIE_CENTRE = 100;
const PIE_RADIUS = 100;

/** The slices of a 200 × 200 pie, from the top clockwise; entries with no share draw nothing. */
export function pieSlices(values: readonly number[]): PieSlice[] {
  const shares = values.map((v) => Math.max(0, v));
  const sum = shares.reduce((a, b) => a + b, 0);
  const total = sum === 0 ? 1 : sum;
  const slices: PieSlice[] = [];
  let angle = -Math.PI / 2;
  shares.forEach((value, index) => {
    const share = value / total;
    const start = angle;
    angle += share * 2 * Math.PI;
    if (share <= 0) {
      return;
    }
    if (share >= 1) {
      slices.push({ index });
      return;
    }
    const point = (a: number) =>
      `${PIE_CENTRE + PIE_RADIUS * Math.cos(a)} ${PIE_CENTRE + PIE_RADIUS * Math.sin(a)}`;
    const large = angle - start > Math.PI ? 1 : 0;
    slices.push({
      index,
      path: `M ${PIE_CENTRE} ${PIE_CENTRE} L ${point(start)} A ${PIE_RADIUS} ${PIE_RADIUS} 0 ${large} 1 ${point(angle)} Z`,
    });
  });
  return slices;
}

export interface BarRect {
  x: number;
  y: number;
  width: number;
  height: number;
  /** Horizontal centre, where the label is written. */
  centre: number;
}

/** Where the bars stand, in px from the drawing's top. */
export const BAR_BASE = 200;
const BAR_SPAN = 200;

/** The bars of the plain 280 × 224 bar chart. */
export function barRects(values: readonly number[]): BarRect[] {
  const heights = values.map((v) => Math.max(0, v));
  const top = largest(heights, 1);
  const slot = 280 / Math.max(1, values.length);
  return heights.map((value, i) => {
    const height = (value / top) * BAR_SPAN;
    const x = i * slot + 0.2 * slot;
    return { x, y: BAR_BASE - height, width: 0.6 * slot, height, centre: x + 0.3 * slot };
  });
}

export interface GridLine {
  y: number;
  label: string;
}

export interface AxisBars {
  grid: GridLine[];
  bars: BarRect[];
}

/**
 * The axis bar chart (320 × 250): `maxY` when it is a positive number, else
 * max(1, largest value); five grid lines from 0 to the top; each bar half its
 * slot, centred in it, slots starting at x = 40.
 */
export function axisBars(values: readonly number[], maxY: number | undefined): AxisBars {
  const heights = values.map((v) => Math.max(0, v));
  const top = maxY !== undefined && Number.isFinite(maxY) && maxY > 0 ? maxY : largest(heights, 1);
  const y = (v: number) => BAR_BASE - (v / top) * BAR_SPAN;
  const grid = [0, 0.25, 0.5, 0.75, 1].map((share) => ({
    y: y(share * top),
    label: String(Math.round(share * top)),
  }));
  const slot = 280 / Math.max(1, values.length);
  const bars = heights.map((value, i) => {
    const centre = 40 + i * slot + slot / 2;
    const height = (value / top) * BAR_SPAN;
    return { x: centre - slot / 4, y: BAR_BASE - height, width: slot / 2, height, centre };
  });
  return { grid, bars };
}

const LABEL_MAX = 8;

/** An axis label: longer than 8 characters, its first 8 and "...". */
export function axisLabel(text: string): string {
  return text.length > LABEL_MAX ? `${cutText(text, LABEL_MAX)}...` : text;
}

export interface Point {
  x: number;
  y: number;
}

/**
 * The points of a 280 × 200 line or scatter chart: the top is max(1, largest),
 * the bottom min(0, smallest), so negative values lower the baseline.
 */
export function linePoints(values: readonly number[]): Point[] {
  const top = largest(values, 1);
  const bottom = smallest(values, 0);
  const range = top - bottom || 1;
  const step = 280 / Math.max(1, values.length - 1);
  return values.map((v, i) => ({ x: i * step, y: 200 - ((v - bottom) / range) * 200 }));
}

/** The SVG path through `points` in order. */
export function pathThrough(points: readonly Point[]): string {
  return points.map((p, i) => `${i === 0 ? 'M' : 'L'} ${p.x} ${p.y}`).join(' ');
}

export interface SparklinePaths {
  line: string;
  area: string;
}

/**
 * A sparkline of `width` × `height`: equal values are widened to lo − 1 and
 * hi + 1 (a flat line at mid-height); the area closes the line down to the
 * bottom edge. No values: nothing.
 */
export function sparklinePaths(
  values: readonly number[],
  width: number,
  height: number,
): SparklinePaths | undefined {
  if (values.length === 0) {
    return undefined;
  }
  let lo = smallest(values, Infinity);
  let hi = largest(values, -Infinity);
  if (lo === hi) {
    lo -= 1;
    hi += 1;
  }
  const step = width / Math.max(1, values.length - 1);
  const line = pathThrough(
    values.map((v, i) => ({ x: i * step, y: height - ((v - lo) / (hi - lo)) * height })),
  );
  return { line, area: `${line} L ${width} ${height} L 0 ${height} Z` };
}
