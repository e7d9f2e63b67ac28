/**
 * The selection after a click on `value`: removed when present, else added
 * last; in single-select mode adding first clears the rest.
 */
export function toggleChip(selection: readonly string[], value: string, multi: boolean): string[] {
  if (selection.includes(value)) {
    return selection.filter((entry) => entry !== value);
  }
  return multi ? [...selection, value] : [value];
}

/** A starting selection: a list (each entry as text) or one value; none is empty. */
export function initialSelection(value: unknown, asText: (v: unknown) => string): string[] {
  if (value === undefined || value === null) {
    return [];
  }
  return Array.isArray(value) ? (value as unknown[]).map(asText) : [asText(value)];
}

/** The selected chip's background: a #rrggbb colour at alpha 0x22, any other form mixed to 13 %. */
export function chipTint(color: string): string {
  return /^#[0-9a-fA-F]{6}$/.test(color)
    ? `${color}22`
    : `color-mix(in srgb, ${color} 13%, transparent)`;
}
