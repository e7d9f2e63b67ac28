const TRANSPARENT = 'rgba(0,0,0,0)';
// Text meant as a CSS colour: hash, rgb()/rgba(), hsl()/hsla(), or a colour name.
const CSS_COLOR = /^(#|rgb|hsl)|^[A-Za-z]+$/;
// Longer than any colour needs (a color-mix() of two rgba() is about 60);
// a longer text is refused before the engine is asked to read it.
const MAX_COLOR_TEXT = 200;
// Colour texts already judged; cleared when full, so a flood of distinct
// values costs memory in proportion to this bound only.
const MAX_JUDGED_COLORS = 512;
const judgedColors = new Map<string, boolean>();

function engineReadsAsColor(text: string): boolean {
  if (typeof CSS !== 'undefined' && typeof CSS.supports === 'function') {
    return CSS.supports('color', text);
  }
  // A DOM without CSS.supports (the unit tests'): a style keeps only a value it read.
  const probe = document.createElement('span').style;
  probe.color = text;
  return probe.color !== '';
}

/**
 * True for a text that is a CSS colour and nothing more: the engine reads it
 * as a colour and it names no url(). Only such a text may reach a style, so
 * a colour field never fetches anything or spills into other properties.
 */
export function isCssColor(text: string): boolean {
  if (text.length > MAX_COLOR_TEXT || /url\(/i.test(text)) {
    return false;
  }
  let judged = judgedColors.get(text);
  if (judged === undefined) {
    judged = engineReadsAsColor(text);
    if (judgedColors.size >= MAX_JUDGED_COLORS) {
      judgedColors.clear();
    }
    judgedColors.set(text, judged);
  }
  return judged;
}

/** A 32-bit AARRGGBB number as rgba(R, G, B, A); the alpha in its shortest exact decimal. */
export function argbToCss(n: number): string {
  const value = n >>> 0;
  const alpha = ((value >>> 24) & 0xff) / 255;
  const red = (value >>> 16) & 0xff;
  const green = (value >>> 8) & 0xff;
  const blue = value & 0xff;
  return `rgba(${red}, ${green}, ${blue}, ${alpha})`;
}

/**
 * A colour field as CSS: a number is AARRGGBB; a CSS colour text is kept
 * when it is a colour and nothing more (`isCssColor`), else gives
 * `fallback`; other text is read as hex AARRGGBB (so a 6-digit value is
 * transparent); anything unreadable gives `fallback`. The result is meant
 * for a colour property (`color`, `background-color`), never a shorthand.
 */
export function toCssColor(value: unknown, fallback = TRANSPARENT): string {
  if (typeof value === 'number') {
    return Number.isFinite(value) ? argbToCss(value) : fallback;
  }
  if (typeof value !== 'string') {
    return fallback;
  }
  const text = value.trim();
  if (CSS_COLOR.test(text)) {
    return isCssColor(text) ? text : fallback;
  }
  const digits = /^[0-9a-fA-F]+/.exec(text.replace(/^0[xX]/, ''))?.[0];
  if (digits === undefined) {
    return fallback;
  }
  // More than eight digits: keep the low 32 bits, as the number would.
  return argbToCss(Number.parseInt(digits.slice(-8), 16));
}

/** Black at opacity `alpha`. */
export function blackAlpha(alpha: number): string {
  return `rgba(0, 0, 0, ${alpha})`;
}

function hashChannels(hex: string): [number, number, number, number] | undefined {
  let digits = hex;
  if (digits.length === 3) {
    digits = digits.replace(/./g, (d) => d + d);
  }
  let opacity = 1;
  if (digits.length === 8) {
    opacity = Number.parseInt(digits.slice(6), 16) / 255;
    digits = digits.slice(0, 6);
  }
  if (digits.length !== 6 || !/^[0-9a-fA-F]{6}$/.test(digits) || Number.isNaN(opacity)) {
    return undefined;
  }
  const channel = (i: number) => Number.parseInt(digits.slice(i, i + 2), 16);
  return [channel(0), channel(2), channel(4), opacity];
}

const RGB =
  /^rgba?\(\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*(?:,\s*(\d+(?:\.\d+)?)\s*)?\)$/;

/**
 * True for a colour dark enough to need light text: opacity 0.4 or more and
 * relative luminance below 0.5. Colour names and hsl forms are never dark.
 */
export function isDarkColor(value: unknown): boolean {
  const css = toCssColor(value, '');
  let channels: [number, number, number, number] | undefined;
  if (css.startsWith('#')) {
    channels = hashChannels(css.slice(1));
  } else {
    const m = RGB.exec(css);
    if (m) {
      channels = [Number(m[1]), Number(m[2]), Number(m[3]), m[4] === undefined ? 1 : Number(m[4])];
    }
  }
  if (!channels) {
    return false;
  }
  const [r, g, b, opacity] = channels;
  if (opacity < 0.4) {
    return false;
  }
  return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255 < 0.5;
}
