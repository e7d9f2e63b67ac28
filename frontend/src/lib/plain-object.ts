/**
 * True for a JSON-style object: not null, not an array. Outside data (the
 * agent's payloads, stored records, native replies) is checked with this
 * before its fields are read.
 */
export const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
