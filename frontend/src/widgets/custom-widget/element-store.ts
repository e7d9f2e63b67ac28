import { isPlainObject } from '../../lib/plain-object';
import { readStored, writeStored } from '../../lib/stored-record';
import { isBuilderElement, MAX_ELEMENTS, type BuilderElement } from './element-kinds';

interface StoredElements {
  nodes: unknown[];
}

const isStoredElements = (value: unknown): value is StoredElements =>
  isPlainObject(value) && Array.isArray(value.nodes);

/**
 * The elements stored under `key`: none when nothing is stored or it does
 * not parse; entries that are not {type, props} are dropped, and a list past
 * MAX_ELEMENTS is cut to its first ones.
 */
export function readElements(key: string): BuilderElement[] {
  const stored = readStored(key, isStoredElements);
  return stored ? stored.nodes.filter(isBuilderElement).slice(0, MAX_ELEMENTS) : [];
}

/** Writes the whole list under `key` at once; false when storage refused it. */
export function writeElements(key: string, elements: readonly BuilderElement[]): boolean {
  return writeStored(key, { nodes: elements });
}
