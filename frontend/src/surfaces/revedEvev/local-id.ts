/**
 * A local id for messages and stream ids: a random UUID, or where the page
 * has none (an insecure context), the time in ms, "-" and random base-36 digits.
 */
export function localId(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') {
    return crypto.randomUUID();
  }
  return `${String(Date.now())}-${Math.random().toString(36).slice(2, 11)}`;
}
