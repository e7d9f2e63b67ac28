import type { CSSProperties } from 'react';

const MONOSPACE = 'Menlo, Monaco, Consolas, monospace';

/** The dark box of a code block that names its language. */
export const DARK_BLOCK: CSSProperties = {
  background: '#1e1e1e',
  color: '#d4d4d4',
  fontFamily: MONOSPACE,
  fontSize: 13,
  borderRadius: 8,
  margin: '8px 0',
  padding: '1em',
  overflow: 'auto',
  whiteSpace: 'pre',
  textAlign: 'left',
};

/** Inline code, and a fenced block without a language: light grey ground. */
export const LIGHT_CODE: CSSProperties = {
  background: 'rgba(128,128,128,0.15)',
  borderRadius: 4,
  padding: '2px 6px',
  fontFamily: 'monospace',
  fontSize: '0.9em',
};

// Token colours of the dark theme, by the highlighter's class names; the first
// class of a token found here wins, and a nested token inherits its parent's.
const TOKEN_COLORS: Record<string, string> = {
  comment: '#6a9955',
  prolog: '#6a9955',
  doctype: '#6a9955',
  cdata: '#6a9955',
  keyword: '#569cd6',
  tag: '#569cd6',
  string: '#ce9178',
  char: '#ce9178',
  number: '#b5cea8',
  function: '#dcdcaa',
  'class-name': '#4ec9b0',
  property: '#9cdcfe',
  variable: '#9cdcfe',
  regex: '#d16969',
};

/** The colour of a token with these classes, if the theme gives it one. */
export function tokenColor(classes: readonly string[]): string | undefined {
  for (const name of classes) {
    const color = TOKEN_COLORS[name];
    if (color) {
      return color;
    }
  }
  return undefined;
}
