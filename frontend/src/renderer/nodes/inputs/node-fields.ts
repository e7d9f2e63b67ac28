import type { NodeObject } from '../../family';
import { isPlainObject } from '../../../lib/plain-object';
import { firstPresent } from '../field-text';

/** The first of `names` whose field is neither absent nor null. */
export const pick: (node: NodeObject, ...names: string[]) => unknown = firstPresent;

/**
 * A field as the text a control shows or reports: texts as they are, numbers
 * and booleans written out, other values as JSON; absent or null is `fallback`.
 */
export function textOf(value: unknown, fallback = ''): string {
  if (value === undefined || value === null) {
    return fallback;
  }
  if (typeof value === 'string') {
    return value;
  }
  if (typeof value === 'number' || typeof value === 'boolean' || typeof value === 'bigint') {
    return String(value);
  }
  return JSON.stringify(value);
}

/** An action name field: a non-empty text, else `fallback`. */
export function actionName(value: unknown, fallback: string): string {
  return typeof value === 'string' && value !== '' ? value : fallback;
}

/** The plain-object guard, under the name this area's callers use. */
export const isNodeObject = isPlainObject;
