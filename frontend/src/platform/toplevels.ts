import { isInApp, type UnlistenFn } from './bridge';
import { invoke } from './commands';
import { isPlainObject } from '../lib/plain-object';
import { onNativeEvent } from './native-events';

// The window tracker: the other applications' windows as the compositor reports them.

/** One window of another application. */
export interface ToplevelInfo {
  id: number;
  title: string;
  app_id: string;
  minimized: boolean;
  activated: boolean;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/**
 * A reported window as the interface reads it: a record without a whole-number
 * `id` is dropped; a missing or wrong-typed title or app id reads as empty, a
 * state flag as false.
 */
function toplevelOf(entry: unknown): ToplevelInfo[] {
  if (!isPlainObject(entry) || !Number.isInteger(entry.id)) return [];
  return [
    {
      id: entry.id as number,
      title: text(entry.title),
      app_id: text(entry.app_id),
      minimized: entry.minimized === true,
      activated: entry.activated === true,
    },
  ];
}

/** The usable entries of a reported list; anything but a list reads as no windows. */
const toplevelsOf = (value: unknown): ToplevelInfo[] =>
  Array.isArray(value) ? value.flatMap(toplevelOf) : [];

/** The windows known now, by id; [] outside the application. Rejects with the native text. */
export async function listToplevels(): Promise<ToplevelInfo[]> {
  if (!isInApp()) return [];
  return toplevelsOf(await invoke('toplevel_list'));
}

/** Brings a window forward; rejects with "unknown toplevel" or "no seat". */
export async function activateToplevel(id: number): Promise<void> {
  if (isInApp()) await invoke('toplevel_activate', { id });
}

/** Minimises a window; rejects with "unknown toplevel". */
export async function minimizeToplevel(id: number): Promise<void> {
  if (isInApp()) await invoke('toplevel_minimize', { id });
}

/** Asks a window to close; rejects with "unknown toplevel". */
export async function closeToplevel(id: number): Promise<void> {
  if (isInApp()) await invoke('toplevel_close', { id });
}

/**
 * Calls `handler` with the whole list on every change the tracker reports;
 * a missing or malformed payload is an empty list.
 */
export function onToplevelsChanged(handler: (list: ToplevelInfo[]) => void): Promise<UnlistenFn> {
  return onNativeEvent('toplevels_changed', (payload) => {
    handler(toplevelsOf(payload));
  });
}
