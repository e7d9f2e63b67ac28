import { isNodeObject, textOf } from './node-fields';

export interface OptionEntry {
  label: string;
  value: string;
  icon?: unknown;
}

/**
 * The entries of an option list: a text (or number) is both label and value;
 * an object's label is its `label` (or `text` when `takesText`), else its
 * value, and its value is its `value`, else its label. Other entries are
 * skipped; a list that is not an array has none.
 */
export function readOptions(list: unknown, takesText = false): OptionEntry[] {
  if (!Array.isArray(list)) {
    return [];
  }
  const entries: OptionEntry[] = [];
  for (const entry of list as unknown[]) {
    if (typeof entry === 'string' || typeof entry === 'number') {
      const text = String(entry);
      entries.push({ label: text, value: text });
      continue;
    }
    if (!isNodeObject(entry)) {
      continue;
    }
    const named = entry.label ?? (takesText ? entry.text : undefined);
    const label = textOf(named, textOf(entry.value));
    const value = textOf(entry.value, textOf(named));
    entries.push({ label, value, icon: entry.icon });
  }
  return entries;
}
