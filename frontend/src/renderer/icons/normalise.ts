/** An icon name as the table keys it: lower case, each run of blanks or hyphens one underscore. */
export function normaliseIconName(name: string): string {
  return name.toLowerCase().replace(/[\s-]+/g, '_');
}
