import type { CSSProperties } from 'react';

// A whole numeric text: decimal with sign, fraction and exponent, or 0x hex.
const NUMERIC = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$|^0[xX][0-9a-fA-F]+$/;

/** A size field as a number: numbers as they are, whole numeric texts read; else absent. */
export function toNumber(value: unknown): number | undefined {
  if (typeof value === 'number') {
    return value;
  }
  if (typeof value !== 'string') {
    return undefined;
  }
  const text = value.trim();
  return text !== '' && NUMERIC.test(text) ? Number(text) : undefined;
}

/** A number, or a non-blank text (a CSS size such as 100%), as it is; else `fallback`. */
export function sizeOrDefault<T>(value: unknown, fallback: T): number | string | T {
  if (typeof value === 'number') {
    return value;
  }
  return typeof value === 'string' && value.trim() !== '' ? value : fallback;
}

const px = (n: unknown) => `${typeof n === 'number' ? n : 0}px`;

/**
 * Padding as CSS: n → n px; [v, h]; four or more as left, top, right, bottom;
 * an object of top, right, bottom, left; anything else 0.
 */
export function toCssPadding(value: unknown): string {
  if (typeof value === 'number') {
    return `${value}px`;
  }
  if (Array.isArray(value)) {
    const all = value.every((n) => typeof n === 'number');
    if (all && value.length === 2) {
      return `${px(value[0])} ${px(value[1])}`;
    }
    if (all && value.length >= 4) {
      const [left, top, right, bottom] = value;
      return [top, right, bottom, left].map(px).join(' ');
    }
    return '0';
  }
  if (typeof value === 'object' && value !== null) {
    const sides = value as Record<string, unknown>;
    return ['top', 'right', 'bottom', 'left'].map((side) => px(sides[side])).join(' ');
  }
  return '0';
}

type Justify = NonNullable<CSSProperties['justifyContent']>;
type Align = NonNullable<CSSProperties['alignItems']>;

const MAIN_AXIS: Record<string, Justify> = {
  center: 'center',
  end: 'flex-end',
  spaceBetween: 'space-between',
  spaceAround: 'space-around',
  spaceEvenly: 'space-evenly',
};

const CROSS_AXIS: Record<string, Align> = {
  start: 'flex-start',
  end: 'flex-end',
  stretch: 'stretch',
  baseline: 'baseline',
};

/** A flex container's main-axis distribution; flex-start unless named. */
export function mainAxisToCss(value: unknown): Justify {
  const named = typeof value === 'string' && Object.hasOwn(MAIN_AXIS, value);
  return named ? (MAIN_AXIS[value] ?? 'flex-start') : 'flex-start';
}

/** Cross-axis alignment; center unless named. */
export function crossAxisToCss(value: unknown): Align {
  const named = typeof value === 'string' && Object.hasOwn(CROSS_AXIS, value);
  return named ? (CROSS_AXIS[value] ?? 'center') : 'center';
}

/** One alignment coordinate between -1 and 1 as a flex position. */
export function alignToFlex(value: number): 'flex-start' | 'center' | 'flex-end' {
  if (value < 0) {
    return 'flex-start';
  }
  return value > 0 ? 'flex-end' : 'center';
}
