/** A node's `type` field as the renderer matches it: absent or null is "unknown". */
export function typeText(type: unknown): string {
  if (type === undefined || type === null) {
    return 'unknown';
  }
  return typeof type === 'string' ? type : JSON.stringify(type);
}
