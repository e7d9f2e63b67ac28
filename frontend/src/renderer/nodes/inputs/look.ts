import { toNumber } from '../../fields';
import type { NodeObject } from '../../family';

export const CONTROL_BLUE = '#007AFF';

/** The face of every control's text, as a class. */
export const CONTROL_FONT = 'font-nunito-sans';

// The gaps a label leaves below it: 6 px, 8 for chips and segments, 2 for radios.
const LABEL_GAPS = { 2: 'mb-0.5', 6: 'mb-1.5', 8: 'mb-2' } as const;

/** The line above a control, `gap` px above the control. */
export function labelClass(gap: keyof typeof LABEL_GAPS = 6): string {
  return `${CONTROL_FONT} text-[13px] text-[rgba(0,0,0,0.7)] ${LABEL_GAPS[gap]}`;
}

/**
 * The field look of text, selection and date inputs; `focused` turns the border blue. The
 * search field draws its own radius and border, so those are kept apart from the rest.
 */
export const FIELD_BODY = `${CONTROL_FONT} border-[1.5px] border-solid bg-[rgba(0,0,0,0.08)] py-2.5 text-[14px] text-inherit outline-none`;

export function fieldClass(focused = false): string {
  return `${FIELD_BODY} rounded-[10px] px-3.5 ${focused ? 'border-blue' : 'border-[rgba(0,0,0,0.15)]'}`;
}

/** A control's width: `width` in px when numeric, else the full width. */
export function controlWidth(node: NodeObject): number | string {
  return toNumber(node.width) ?? '100%';
}
