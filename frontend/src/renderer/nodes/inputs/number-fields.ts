import { toNumber } from '../../fields';
import type { NodeObject } from '../../family';

/** A range control's bounds, step and starting value (the minimum when none is given). */
export function rangeOf(
  node: NodeObject,
  defaults: { min: number; max: number; step?: number },
): { min: number; max: number; step: number; value: number } {
  const min = toNumber(node.min) ?? defaults.min;
  const max = toNumber(node.max) ?? defaults.max;
  const step = toNumber(node.step) ?? defaults.step ?? 1;
  return { min, max, step, value: toNumber(node.value) ?? min };
}

/** Where `value` sits between `min` and `max`, from 0 to 1 (0 for an empty range). */
export function fractionOf(value: number, min: number, max: number): number {
  if (!(max > min)) {
    return 0;
  }
  return Math.min(1, Math.max(0, (value - min) / (max - min)));
}
