import { LABEL_FONT_COVERAGE } from './label-font-coverage';

let covered: [number, number][] | null = null;

function ranges(): [number, number][] {
  covered ??= LABEL_FONT_COVERAGE.split(',').map((range) => {
    const [from = '', to = from] = range.split('-');
    return [Number.parseInt(from, 36), Number.parseInt(to, 36)];
  });
  return covered;
}

function inFont(code: number): boolean {
  const list = ranges();
  let lo = 0;
  let hi = list.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    const [from, to] = list[mid] ?? [0, -1];
    if (code < from) hi = mid - 1;
    else if (code > to) lo = mid + 1;
    else return true;
  }
  return false;
}

/**
 * A label's text as it is drawn: only the characters the bundled font has glyphs for (a line
 * break after the first character too). The text library fetches a fallback font from a network
 * address for any other character, and a label must never reach outside the page.
 */
export function labelText(text: string): string {
  let kept = '';
  for (const character of text) {
    const code = character.codePointAt(0) ?? 0;
    if (inFont(code) || (character === '\n' && kept !== '')) kept += character;
  }
  return kept;
}
