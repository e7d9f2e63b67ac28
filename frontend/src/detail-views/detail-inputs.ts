/** A text input of a detail view: the value when it is text, else `fallback`. */
export function textInput(value: unknown, fallback = ''): string {
  return typeof value === 'string' ? value : fallback;
}
