// The looks the center's tabs share.

/** A tab's title. */
export const TAB_TITLE = 'm-0 text-[22px] text-ink';

/** A white card on the center's grey (padding is the card's own). */
export const CARD = 'rounded-lg bg-white shadow-[0_1px_3px_rgba(0,0,0,0.06)]';
