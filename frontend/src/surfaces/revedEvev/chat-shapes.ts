import { isPlainObject } from '../../lib/plain-object';
import type { CreatedFile } from './chat-stream';
import type { ChatSession } from './conversation';

// What the agent sends is read by shape here, once, before the view keeps it: a member of
// the wrong type is read as absent and the rest is kept, so one bad field never reaches a
// component that would throw on it.

const textOf = (value: unknown): string | undefined =>
  typeof value === 'string' ? value : undefined;
const secondsOf = (value: unknown): number | undefined =>
  typeof value === 'number' && Number.isFinite(value) ? value : undefined;

/** A created file: its text members; null when it is not an object. */
export function readCreatedFile(value: unknown): CreatedFile | null {
  if (!isPlainObject(value)) return null;
  const name = textOf(value.name);
  const path = textOf(value.path);
  const extension = textOf(value.extension);
  return {
    ...(name !== undefined && { name }),
    ...(path !== undefined && { path }),
    ...(extension !== undefined && { extension }),
  };
}

/** The created files of a list; anything but a list reads as none. */
export function readCreatedFiles(value: unknown): CreatedFile[] {
  if (!Array.isArray(value)) return [];
  return value.map(readCreatedFile).filter((file) => file !== null);
}

/** A saved chat of the list; null without a text `session_id`, which every action needs. */
export function readSession(value: unknown): ChatSession | null {
  if (!isPlainObject(value)) return null;
  const id = value.session_id;
  if (typeof id !== 'string' || id === '') return null;
  const title = textOf(value.title);
  const created = secondsOf(value.created_at);
  const updated = secondsOf(value.updated_at);
  return {
    session_id: id,
    ...(title !== undefined && { title }),
    ...(created !== undefined && { created_at: created }),
    ...(updated !== undefined && { updated_at: updated }),
  };
}

/** The chat list of an answer's `sessions`; anything but a list reads as none. */
export function readSessions(value: unknown): ChatSession[] {
  if (!Array.isArray(value)) return [];
  return value.map(readSession).filter((session) => session !== null);
}
