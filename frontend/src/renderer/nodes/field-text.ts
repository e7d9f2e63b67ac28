/** A field shown as text: a text as it is, a number or boolean written out; else absent. */
export function textField(value: unknown): string | undefined {
  if (typeof value === 'string') {
    return value;
  }
  if (typeof value === 'number' || typeof value === 'boolean') {
    return String(value);
  }
  return undefined;
}

/**
 * The first of `keys` whose field is present (neither absent nor null): the
 * order in which a type reads a field and its alternative names.
 */
export function firstPresent(node: Record<string, unknown>, ...keys: string[]): unknown {
  for (const key of keys) {
    const value = node[key];
    if (value !== undefined && value !== null) {
      return value;
    }
  }
  return undefined;
}

/** `value` kept within `low` and `high`; a value that is not a number counts as `low`. */
export function clamp(value: number, low: number, high: number): number {
  if (Number.isNaN(value)) {
    return low;
  }
  return Math.min(high, Math.max(low, value));
}
