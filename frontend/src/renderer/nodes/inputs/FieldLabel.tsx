import { labelClass } from './look';

export interface FieldLabelProps {
  text: unknown;
  /** px below the line. */
  gap?: 2 | 6 | 8;
}

/** The label line above a control; nothing when the control has no label text. */
export function FieldLabel({ text, gap = 6 }: FieldLabelProps) {
  if (typeof text !== 'string' && typeof text !== 'number') {
    return null;
  }
  if (text === '') {
    return null;
  }
  return <div className={labelClass(gap)}>{text}</div>;
}
