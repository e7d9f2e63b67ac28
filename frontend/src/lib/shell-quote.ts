/** One argument as a POSIX shell word that no character can break out of. */
export function shellQuote(arg: string): string {
  return `'${arg.replaceAll("'", `'\\''`)}'`;
}
