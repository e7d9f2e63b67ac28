/**
 * Class sets that several node kinds share, so that one look is written once.
 */

/** A white card with a soft shadow, its content in a centred column (charts, diagrams). */
export const WHITE_CARD =
  'flex flex-col items-center bg-white shadow-[0_4px_10px_rgba(0,0,0,0.05)]';

/** A box that a bubble or a dot is placed against: as wide as its child, never stretched. */
export const ANCHOR_BOX = 'relative inline-flex w-fit';

/** A ring drawing's box (its size set by the node), the label laid over it. */
export const RING_BOX = 'relative inline-block';

/** What lies over a ring drawing, centred in it. */
export const RING_CENTRE = 'absolute inset-0 flex items-center justify-center';

/** The box of an embedded page or document (its size and frame look set by the node kind). */
export const FRAME_BOX = 'box-border overflow-hidden';

/** The frame in that box, filling it. */
export const FRAME_PAGE = 'block h-full w-full border-none';
