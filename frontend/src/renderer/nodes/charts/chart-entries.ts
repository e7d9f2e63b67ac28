import { toCssColor } from '../../colors';
import { textField } from '../field-text';
import { paletteColor } from './chart-palette';
import { isPlainObject } from '../../../lib/plain-object';

const finite = (value: unknown): number | undefined =>
  typeof value === 'number' && Number.isFinite(value) ? value : undefined;

/** A chart's `data` as a list; anything else is an empty chart. */
export function chartData(node: Record<string, unknown>): readonly unknown[] {
  return Array.isArray(node.data) ? node.data : [];
}

/**
 * An entry's `value` (line and scatter fall back to `y` with `withY`); an
 * absent value, one that is not a number, and an entry that is not an object
 * count as 0.
 */
export function entryValue(entry: unknown, withY = false): number {
  if (!isPlainObject(entry)) {
    return 0;
  }
  return finite(entry.value) ?? (withY ? finite(entry.y) : undefined) ?? 0;
}

/**
 * An entry of the axis bar chart: also a pair (its second element, or the
 * first of a one-element pair) or a plain number.
 */
export function axisEntryValue(entry: unknown): number {
  if (Array.isArray(entry)) {
    return finite(entry.length === 1 ? entry[0] : entry[1]) ?? 0;
  }
  return finite(entry) ?? entryValue(entry);
}

/** An entry's `label` as text; empty when it has none. */
export function entryLabel(entry: unknown): string {
  return isPlainObject(entry) ? (textField(entry.label) ?? '') : '';
}

/** An entry's own `color`, else the palette's colour of its place. */
export function entryColor(entry: unknown, index: number): string {
  const fallback = paletteColor(index);
  return isPlainObject(entry) ? toCssColor(entry.color, fallback) : fallback;
}
