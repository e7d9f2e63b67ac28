import type { NodeObject } from '../../family';
import { isPlainObject } from '../../../lib/plain-object';
import { firstPresent, textField } from '../field-text';

/** The first of `names` whose field is neither absent nor null. */
export const pick: (node: NodeObject, ...names: string[]) => unknown = firstPresent;

/**
 * A field as the text a control shows or reports: the one text reader's
 * rule (texts as they are, numbers and booleans written out), and beyond it
 * a list or an object as JSON, because a control's value or label must still
 * report the value it was given; absent or null is `fallback`.
 */
export function textOf(value: unknown, fallback = ''): string {
  if (value === undefined || value === null) {
    return fallback;
  }
  return textField(value) ?? (typeof value === 'bigint' ? String(value) : JSON.stringify(value));
}

/** An action name field: a non-empty text, else `fallback`. */
export function actionName(value: unknown, fallback: string): string {
  return typeof value === 'string' && value !== '' ? value : fallback;
}

/** The plain-object guard, under the name this area's callers use. */
export const isNodeObject = isPlainObject;
