// Records kept in the page's local storage. Storage can be refused (a private
// window, a full quota) and what it holds may be from another version or
// edited by hand, so reading never throws: a value of the wrong shape reads
// as absent, and the good entries of a list are kept.

/** Tells whether an unknown value has the record's shape. */
export type Guard<T> = (value: unknown) => value is T;

function readJson(key: string): unknown {
  try {
    const text = localStorage.getItem(key);
    return text === null ? undefined : (JSON.parse(text) as unknown);
  } catch {
    return undefined;
  }
}

/** The record stored under `key`, or undefined when there is none or it has the wrong shape. */
export function readStored<T>(key: string, guard: Guard<T>): T | undefined {
  const value = readJson(key);
  return guard(value) ? value : undefined;
}

/** The entries stored under `key` that have the right shape; [] when there is no list. */
export function readStoredList<T>(key: string, guard: Guard<T>): T[] {
  const value = readJson(key);
  return Array.isArray(value) ? value.filter(guard) : [];
}

/** Stores `value` as JSON under `key`; false when storage refused it (nothing else changes). */
export function writeStored(key: string, value: unknown): boolean {
  try {
    localStorage.setItem(key, JSON.stringify(value));
    return true;
  } catch {
    return false;
  }
}

/** Forgets what is stored under `key`; a refused storage is left as it is. */
export function removeStored(key: string): void {
  try {
    localStorage.removeItem(key);
  } catch {
    // Nothing stored can be removed from a storage that refuses access.
  }
}
