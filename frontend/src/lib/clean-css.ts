// CSS that the assistant writes (an SVG's <style>, a style attribute, a fill)
// must not fetch anything: a fetch is how styles leak what is on screen
// (attribute selectors plus background images) or pull in a foreign sheet.
// So every construct that loads a resource goes: @import, @font-face, url()
// other than a reference into the same document (url(#gradient)), and the
// image functions that take an address.
//
// The text is scanned once, left to right, so a long or hostile style costs
// time in proportion to its length. The cleaned text has its escapes
// resolved and holds no backslash, so the engine reads it exactly as the
// scanner did: no escape can spell a function name the scanner missed.

// Functions that fetch their argument (url() is kept for a fragment).
const LOADING_FUNCTIONS = new Set([
  'url',
  'src',
  'image',
  'image-set',
  '-webkit-image-set',
  'cross-fade',
  '-webkit-cross-fade',
  'element',
  '-moz-element',
]);
// At-rules that fetch or declare fetches; @import and @namespace end at ";",
// @font-face at the end of its block.
const STATEMENT_AT_RULES = new Set(['import', 'namespace']);
const BLOCK_AT_RULES = new Set(['font-face']);

/** The text with its CSS escapes (\75, \") replaced by the characters they stand for. */
export function decodeCssEscapes(text: string): string {
  return text
    .replace(/\\([0-9a-fA-F]{1,6})\s?/g, (_, hex: string) => {
      const code = Number.parseInt(hex, 16);
      return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '';
    })
    .replace(/\\(.)/gs, '$1');
}

// The characters of a CSS identifier, as the engine's tokenizer reads them.
function isNameChar(code: number): boolean {
  return (
    (code >= 0x61 && code <= 0x7a) ||
    (code >= 0x41 && code <= 0x5a) ||
    (code >= 0x30 && code <= 0x39) ||
    code === 0x2d ||
    code === 0x5f ||
    code >= 0x80
  );
}

function nameEnd(text: string, from: number): number {
  let end = from;
  while (end < text.length && isNameChar(text.charCodeAt(end))) end += 1;
  return end;
}

// The index after the ")" that closes the function whose "(" is at `open`
// (the end of the text when it never closes, as the engine reads it).
function closingParen(text: string, open: number): number {
  let depth = 0;
  for (let i = open; i < text.length; i += 1) {
    const c = text[i];
    if (c === '(') depth += 1;
    else if (c === ')') {
      depth -= 1;
      if (depth === 0) return i + 1;
    }
  }
  return text.length;
}

// The index after the ";" that ends a statement, or after the "}" of the
// block that follows, whichever the rule has.
function ruleEnd(text: string, from: number, block: boolean): number {
  let depth = 0;
  for (let i = from; i < text.length; i += 1) {
    const c = text[i];
    if (c === ';' && depth === 0 && !block) return i + 1;
    if (c === '{') depth += 1;
    else if (c === '}') {
      depth -= 1;
      if (depth <= 0) return i + 1;
    }
  }
  return text.length;
}

// A url() that names an element of the same drawing (a gradient, a clip
// path): the whole call, read up to its first ")".
const FRAGMENT_URL = /^url\(\s*(["']?)#[\w-]*\1\s*\)$/i;

// Where a url() ends for the purpose of keeping it: at its first ")". The
// engine may read a quoted one further; what lies between is then scanned
// again as ordinary text, so nothing the engine would fetch is skipped.
function urlEnd(text: string, open: number): number {
  const close = text.indexOf(')', open);
  return close === -1 ? text.length : close + 1;
}

/**
 * `css` with every construct that would fetch something removed: @import,
 * @namespace and @font-face rules go, and a loading function (url() of
 * anything but a same-document fragment, image-set() and the like) becomes
 * `none`. Escapes are resolved; nothing else changes. Linear in the length.
 */
export function withoutOutsideLoads(css: string): string {
  const text = decodeCssEscapes(css);
  let out = '';
  let copiedTo = 0;
  let i = 0;
  while (i < text.length) {
    const code = text.charCodeAt(i);
    if (code === 0x40 /* @ */) {
      const end = nameEnd(text, i + 1);
      const name = text.slice(i + 1, end).toLowerCase();
      if (STATEMENT_AT_RULES.has(name) || BLOCK_AT_RULES.has(name)) {
        out += text.slice(copiedTo, i);
        i = ruleEnd(text, end, BLOCK_AT_RULES.has(name));
        copiedTo = i;
        continue;
      }
      i = Math.max(end, i + 1);
      continue;
    }
    if (isNameChar(code)) {
      const end = nameEnd(text, i);
      const name = text.slice(i, end).toLowerCase();
      if (text[end] === '(' && LOADING_FUNCTIONS.has(name)) {
        const close = name === 'url' ? urlEnd(text, end) : closingParen(text, end);
        const call = text.slice(i, close);
        out += text.slice(copiedTo, i) + (FRAGMENT_URL.test(call) ? call : 'none');
        copiedTo = close;
        i = close;
        continue;
      }
      i = end;
      continue;
    }
    i += 1;
  }
  out += text.slice(copiedTo);
  // A backslash left over (from "\\") would start a new escape; "<" could
  // close the style element that holds the text.
  return out.replace(/[\\<]/g, '');
}

/** True when `css` holds something `withoutOutsideLoads` would remove or change. */
export function loadsOutside(css: string): boolean {
  return withoutOutsideLoads(css) !== css;
}
