import { shellQuote } from '../../lib/shell-quote';

/** The command line that takes a fresh shell to `root`, whatever its characters, and clears. */
export const cdLine = (root: string) => `cd ${shellQuote(root)} && clear\n`;
