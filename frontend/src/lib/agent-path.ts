/**
 * Joins `base` and path segments, percent-encoding each segment, so an id that
 * holds "/", "?" or "#" stays one segment and can never reach another route
 * or add a query.
 *
 * "." and ".." cannot be encoded away: a URL parser reads "%2E" and "%2E%2E" as
 * the same dot segments and climbs with them, and an empty segment names the
 * route above. Such a segment is refused with an error instead.
 */
export function agentPath(base: string, ...segments: (string | number)[]): string {
  const trimmed = base.endsWith('/') ? base.slice(0, -1) : base;
  return [trimmed, ...segments.map(encodeSegment)].join('/');
}

function encodeSegment(segment: string | number): string {
  const text = String(segment);
  if (text === '' || text === '.' || text === '..') {
    throw new RangeError(`"${text}" cannot be a path segment`);
  }
  return encodeURIComponent(text);
}
