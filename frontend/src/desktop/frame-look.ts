const FOOTER_DOT_PALETTE = ['#F59E0B', '#3B82F6', '#10B981', '#8B5CF6', '#EF4444', '#06B6D4'];

/** The footer dot's colour: a 31-hash of the footer text over six colours. */
export function footerDotColor(text: string): string {
  let h = 0;
  for (let i = 0; i < text.length; i += 1) {
    h = (Math.imul(h, 31) + text.charCodeAt(i)) >>> 0;
  }
  return FOOTER_DOT_PALETTE[h % FOOTER_DOT_PALETTE.length] ?? '#F59E0B';
}

/** Where a frame's content starts its entry, as a CSS translate, by `animationIndex` mod 4. */
export function entryShift(animationIndex: number): string {
  switch (animationIndex % 4) {
    case 1:
      return 'translateX(-40%)';
    case 2:
      return 'translateX(40%)';
    case 3:
      return 'translateY(-50%)';
    default:
      // 0, and the negative remainders of a negative index.
      return 'translateY(50%)';
  }
}
