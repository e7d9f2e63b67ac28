import { isPlainObject } from '../../lib/plain-object';

/**
 * An entity's `geoParams` as the shape builders read them. The normalizer carries them over
 * untouched, so every number is checked here: a value that is no finite number takes the
 * default, and each is kept within a range that leaves every vertex finite whatever the size.
 */
export class ShapeParams {
  private readonly given: Record<string, unknown>;

  constructor(value: unknown) {
    this.given = isPlainObject(value) ? value : {};
  }

  /** The raw value of `key`, for the lists (`path`, `profile`) and switches (`closed`). */
  raw(key: string): unknown {
    return this.given[key];
  }

  /** `key` as a finite number within lo..hi, else `fallback`. */
  number(key: string, lo: number, hi: number, fallback: number): number {
    const value = this.given[key];
    const n = typeof value === 'number' && Number.isFinite(value) ? value : fallback;
    return Math.min(hi, Math.max(lo, n));
  }

  /** `key` rounded down, then within lo..hi, else `fallback`. */
  whole(key: string, lo: number, hi: number, fallback: number): number {
    const value = this.given[key];
    const n = typeof value === 'number' && Number.isFinite(value) ? Math.floor(value) : fallback;
    return Math.min(hi, Math.max(lo, n));
  }
}

/** A coordinate of a path or profile point: a finite number, anything else 0, within ±limit. */
export function coordinate(value: unknown, limit: number): number {
  return typeof value === 'number' && Number.isFinite(value)
    ? Math.min(limit, Math.max(-limit, value))
    : 0;
}

/**
 * The elements of `list` at `cap` evenly spaced places, the first and the last among them;
 * the list itself when it has no more than `cap`.
 */
export function sampleEvenly<T>(list: readonly T[], cap: number): readonly T[] {
  if (list.length <= cap) {
    return list;
  }
  const step = (list.length - 1) / (cap - 1);
  return Array.from({ length: cap }, (_, i) => list[Math.round(i * step)] as T);
}
