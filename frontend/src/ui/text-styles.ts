import type { CSSProperties } from 'react';

/** Cuts a block of text to `lines` lines, the last one ending in an ellipsis. */
export function clampLines(lines: number): CSSProperties {
  return {
    display: '-webkit-box',
    WebkitLineClamp: lines,
    // Still the only way to clamp lines, in Chromium and WebKit alike.
    // eslint-disable-next-line @typescript-eslint/no-deprecated
    WebkitBoxOrient: 'vertical',
    overflow: 'hidden',
    textOverflow: 'ellipsis',
  };
}

/** A box that scrolls while showing no scroll bar. */
export const hiddenScrollbar: CSSProperties = Object.freeze({
  scrollbarWidth: 'none',
});
