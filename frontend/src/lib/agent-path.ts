/**
 * Joins `base` and path segments, percent-encoding each segment, so an id that
 * holds "/", "?" or "#" stays one segment and can never reach another route
 * or add a query.
 */
export function agentPath(base: string, ...segments: (string | number)[]): string {
  const trimmed = base.endsWith('/') ? base.slice(0, -1) : base;
  return [trimmed, ...segments.map((segment) => encodeURIComponent(String(segment)))].join('/');
}
