import { isInApp, type UnlistenFn } from './bridge';
import { invoke } from './commands';
import { isPlainObject } from '../lib/plain-object';
import { onNativeEvent } from './native-events';

// Terminal sessions: a pseudo-terminal running the user's shell, keyed by a
// session id the caller chooses. Outside the application there are no
// sessions: every call does nothing and resolves.

/** One piece of a session's output, at most 4096 bytes of it, decoded as UTF-8. */
export interface TerminalOutput {
  id: number;
  data: string;
}

/** Starts a session of `cols` × `rows` under `id` (replacing one with that id); rejects with the native text. */
export async function createTerminal(id: number, cols: number, rows: number): Promise<void> {
  if (isInApp()) await invoke('pty_spawn', { id, cols, rows });
}

/** Types `data` into the session; an unknown id is no error. Rejects with the write's error text. */
export async function writeTerminal(id: number, data: string): Promise<void> {
  if (isInApp()) await invoke('pty_write', { id, data });
}

/** Gives the session a new size; never rejects inside the application for a known command. */
export async function resizeTerminal(id: number, cols: number, rows: number): Promise<void> {
  if (isInApp()) await invoke('pty_resize', { id, cols, rows });
}

/** Ends the session and closes its terminal. */
export async function closeTerminal(id: number): Promise<void> {
  if (isInApp()) await invoke('pty_kill', { id });
}

const isOutput = (value: unknown): value is TerminalOutput =>
  isPlainObject(value) && typeof value.id === 'number' && typeof value.data === 'string';

/**
 * Calls `handler` with every piece of output of every session (each window
 * receives all of them: keep only your own id). A payload of another shape is
 * dropped. Resolves with the function that stops it.
 */
export function onTerminalOutput(handler: (output: TerminalOutput) => void): Promise<UnlistenFn> {
  return onNativeEvent('pty://output', (payload) => {
    if (isOutput(payload)) handler(payload);
  });
}

/** Calls `handler` with a session's id once its program's output has ended. */
export function onTerminalExit(handler: (id: number) => void): Promise<UnlistenFn> {
  return onNativeEvent('pty://exit', (payload) => {
    if (typeof payload === 'number') handler(payload);
  });
}
