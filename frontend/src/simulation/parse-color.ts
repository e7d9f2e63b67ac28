import { CSS_COLOR_NAMES } from './css-color-names';

/** A colour as CSS text and its opacity (0..1), as every simulation renderer reads it. */
export interface SimColor {
  color: string;
  opacity: number;
}

export const DEFAULT_SIM_COLOR = '#007AFF';

// Colour texts used as written. Only colours pass: a "#" text is one word, and an rgb()/hsl()
// text is one call with nothing nested, so no `url()` or other value can ride along into the
// style or canvas that draws it.
const HASH_TEXT = /^#[0-9A-Za-z]*$/;
const HASH_WITH_ALPHA = /^#([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})$/;
const FUNCTION_TEXT = /^(?:rgb|hsl)a?\([^()]*\)$/i;
const LETTERS = /^[A-Za-z]+$/;
const HEX_DIGITS = /^[0-9A-Fa-f]+$/;

function hex6(n: number): string {
  return `#${n.toString(16).padStart(6, '0')}`;
}

// A whole number up to 0xFFFFFF is RGB; above it, up to 32 bits, 0xAARRGGBB.
function fromNumber(n: number, fallback: SimColor): SimColor {
  if (!Number.isInteger(n) || n < 0 || n > 0xffffffff) {
    return fallback;
  }
  if (n <= 0xffffff) {
    return { color: hex6(n), opacity: 1 };
  }
  return { color: hex6(n % 0x1000000), opacity: Math.floor(n / 0x1000000) / 255 };
}

function fromText(text: string, fallback: SimColor): SimColor {
  if (text.startsWith('#')) {
    const withAlpha = HASH_WITH_ALPHA.exec(text);
    if (withAlpha) {
      return {
        color: `#${withAlpha[1] ?? ''}`,
        opacity: Number.parseInt(withAlpha[2] ?? '', 16) / 255,
      };
    }
    return HASH_TEXT.test(text) ? { color: text, opacity: 1 } : fallback;
  }
  if (/^(?:rgb|hsl)/i.test(text)) {
    return FUNCTION_TEXT.test(text) ? { color: text, opacity: 1 } : fallback;
  }
  // A word is a colour only when CSS knows it; "abc" or "zz" go through the hexadecimal rule.
  if (LETTERS.test(text) && CSS_COLOR_NAMES.has(text.toLowerCase())) {
    return { color: text, opacity: 1 };
  }
  const digits = text.replace(/^0[xX]/, '');
  return HEX_DIGITS.test(digits) ? fromNumber(Number.parseInt(digits, 16), fallback) : fallback;
}

/**
 * The colour `value` names and its opacity. Texts ("#RRGGBBAA", "#…", "rgb(…)", "hsl(…)",
 * colour names, hexadecimal numbers with or without "0x") and numbers (RGB, or AARRGGBB above
 * 0xFFFFFF) are read; anything else, including a negative or fractional number, gives
 * `fallback` at opacity 1.
 */
export function parseColor(value: unknown, fallback: string = DEFAULT_SIM_COLOR): SimColor {
  const otherwise = { color: fallback, opacity: 1 };
  if (typeof value === 'number') {
    return fromNumber(value, otherwise);
  }
  return typeof value === 'string' ? fromText(value.trim(), otherwise) : otherwise;
}
