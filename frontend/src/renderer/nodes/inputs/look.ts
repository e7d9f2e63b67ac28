import type { CSSProperties } from 'react';
import { toNumber } from '../../fields';
import type { NodeObject } from '../../family';

/** The face of every control's text. */
export const CONTROL_FONT = 'Nunito Sans, sans-serif';
export const CONTROL_BLUE = '#007AFF';

/** The line above a control; `gap` px below it (6, 8 for chips and segments, 2 for radios). */
export function labelStyle(gap = 6): CSSProperties {
  return {
    fontSize: 13,
    fontFamily: CONTROL_FONT,
    color: 'rgba(0,0,0,0.7)',
    marginBottom: gap,
  };
}

/** The field look of text, selection and date inputs; `focused` turns the border blue. */
export function fieldStyle(focused = false): CSSProperties {
  return {
    boxSizing: 'border-box',
    padding: '10px 14px',
    fontSize: 14,
    fontFamily: CONTROL_FONT,
    background: 'rgba(0,0,0,0.08)',
    border: `1.5px solid ${focused ? CONTROL_BLUE : 'rgba(0,0,0,0.15)'}`,
    borderRadius: 10,
    color: 'inherit',
    outline: 'none',
  };
}

/** A control's width: `width` in px when numeric, else the full width. */
export function controlWidth(node: NodeObject): number | string {
  return toNumber(node.width) ?? '100%';
}
