import { applyPatch, type Operation } from 'fast-json-patch';
import { isPlainObject } from '../../lib/plain-object';
import { readStoredList, writeStored } from '../../lib/stored-record';
import type { SimSpec } from '../../simulation/sim-spec';

/** Earlier descriptions kept for undo: enough for a long session, small enough to hold in memory. */
export const UNDO_LIMIT = 50;
/** Saved simulations kept in local storage, newest first: a page's storage is a few MB. */
export const LIBRARY_LIMIT = 30;
export const LIBRARY_KEY = 'tarnisim.library.v1';

// ---- history

export interface History {
  spec: SimSpec;
  undo: readonly SimSpec[];
  redo: readonly SimSpec[];
}

/** `next` shown, the description before it kept for undo (the oldest dropped past the limit). */
export function withHistory(history: History, next: SimSpec): History {
  return {
    spec: next,
    undo: [...history.undo, history.spec].slice(-UNDO_LIMIT),
    redo: [],
  };
}

export function undoStep(history: History): History {
  const previous = history.undo.at(-1);
  if (!previous) return history;
  return {
    spec: previous,
    undo: history.undo.slice(0, -1),
    redo: [...history.redo, history.spec],
  };
}

export function redoStep(history: History): History {
  const next = history.redo.at(-1);
  if (!next) return history;
  return {
    spec: next,
    undo: [...history.undo, history.spec].slice(-UNDO_LIMIT),
    redo: history.redo.slice(0, -1),
  };
}

// ---- names and paths

/** The file-name stem of a spec: its title (else "simulation"), blanks as "_", lower case. */
export function slugOf(spec: SimSpec): string {
  const title = typeof spec.title === 'string' && spec.title !== '' ? spec.title : 'simulation';
  return title.replace(/\s+/g, '_').toLowerCase();
}

/**
 * A control's `bind` path ("systems[1].speed") as a JSON Pointer ("/systems/1/speed"). Each
 * piece is escaped, so a key holding "/" or "~" stays one piece.
 */
export function pointerOf(path: string): string {
  return path
    .replace(/\[([^\]]*)\]/g, '.$1')
    .split('.')
    .filter((piece) => piece !== '')
    .map((piece) => '/' + piece.replace(/~/g, '~0').replace(/\//g, '~1'))
    .join('');
}

/** The value a pointer names in `root`; undefined where the path runs into a missing value. */
export function valueAtPointer(root: unknown, pointer: string): unknown {
  let value = root;
  for (const raw of pointer.split('/').slice(1)) {
    const piece = raw.replace(/~1/g, '/').replace(/~0/g, '~');
    // Own fields only: a path through "__proto__" or "constructor" names nothing of the description.
    if (value === null || typeof value !== 'object' || !Object.hasOwn(value, piece)) {
      return undefined;
    }
    value = (value as Record<string, unknown>)[piece];
  }
  return value;
}

// ---- patches

/**
 * `patch` applied in order to a copy of `spec` (which is never changed), or undefined when an
 * operation cannot be applied; that failure is logged with the patch. The library's guard
 * against paths through "__proto__" and "constructor"/"prototype" stays on: the patch comes
 * from the agent.
 */
export function patchedCopy(spec: SimSpec, patch: readonly unknown[]): unknown {
  try {
    return applyPatch(spec, patch as Operation[], false, false, true).newDocument;
  } catch (error) {
    console.error('[sim] patch failed', error, patch);
    return undefined;
  }
}

// ---- agent replies

const numberOr = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) ? value : undefined;

/** The assistant's message for a generated description, and its meta line. */
export function composeMessage(
  spec: SimSpec,
  prompt: string,
  meta: unknown,
): { text: string; meta: string } {
  const m = isPlainObject(meta) ? meta : {};
  const title = typeof spec.title === 'string' && spec.title !== '' ? spec.title : prompt;
  let text = `Generated "${title}".`;
  const warnings = Array.isArray(m.warnings) ? (m.warnings as unknown[]).map(String) : [];
  if (warnings.length > 0) {
    text += ` Unresolved: ${warnings.join('; ')}`;
  }
  const parts: string[] = [];
  if (typeof m.engine === 'string' && m.engine !== '') parts.push(`engine ${m.engine}`);
  const entities = numberOr(m.entities);
  if (entities !== undefined) parts.push(`${entities} entities`);
  if (m.cached === true) parts.push('from cache');
  if (m.researched === true) parts.push('web-researched');
  if (m.repaired === true) parts.push('auto-repaired');
  const elapsed = numberOr(m.elapsed_ms);
  if (elapsed !== undefined) parts.push(`${(elapsed / 1000).toFixed(1)}s`);
  if (typeof m.model === 'string' && m.model !== '') parts.push(m.model);
  return { text, meta: parts.join(' · ') };
}

// ---- library

export interface LibraryEntry {
  id: string;
  name: string;
  ts: number;
  spec: unknown;
}

const isEntry = (value: unknown): value is LibraryEntry =>
  isPlainObject(value) &&
  typeof value.id === 'string' &&
  typeof value.name === 'string' &&
  typeof value.ts === 'number' &&
  'spec' in value;

/** The stored library; a missing, unreadable or wrong-shaped value reads as empty. */
export function readLibrary(): LibraryEntry[] {
  return readStoredList(LIBRARY_KEY, isEntry).slice(0, LIBRARY_LIMIT);
}

function entryId(now: number): string {
  let tail = '';
  for (let i = 0; i < 4; i++) tail += Math.floor(Math.random() * 36).toString(36);
  return now.toString(36) + tail;
}

export function entryName(spec: SimSpec): string {
  return typeof spec.title === 'string' && spec.title !== '' ? spec.title : 'Untitled simulation';
}

/** `list` with `spec` saved first, cut to the newest LIBRARY_LIMIT, and stored. */
export function saveEntry(list: readonly LibraryEntry[], spec: SimSpec): LibraryEntry[] {
  const now = Date.now();
  const next = [{ id: entryId(now), name: entryName(spec), ts: now, spec }, ...list].slice(
    0,
    LIBRARY_LIMIT,
  );
  // A refused write keeps the list for this session; nothing more can be done.
  writeStored(LIBRARY_KEY, next);
  return next;
}

export function deleteEntry(list: readonly LibraryEntry[], id: string): LibraryEntry[] {
  const next = list.filter((entry) => entry.id !== id);
  writeStored(LIBRARY_KEY, next);
  return next;
}
