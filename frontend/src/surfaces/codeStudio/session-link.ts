import { codeApi, isOk, type CodeReply } from './code-api';

/** The open project as the agent keeps it. */
export interface StudioSession {
  id: string;
  /** The project folder, absolute. */
  root: string;
  name: string;
  running: boolean;
  /** The conversation as the agent stores it, read by the copilot. */
  transcript: unknown;
}

export const SESSION_PATH = '/api/code/session';

/** What opens a project: its folder, or the name of a new one. */
export type ProjectTarget = { path: string } | { name: string };

/** The session an `ok` session answer describes; null for any other answer. */
export function sessionFromReply(reply: CodeReply): StudioSession | null {
  const { session_id: id, root } = reply;
  if (
    !isOk(reply) ||
    (typeof id !== 'string' && typeof id !== 'number') ||
    typeof root !== 'string'
  )
    return null;
  return {
    id: String(id),
    root,
    name: typeof reply.name === 'string' ? reply.name : (root.split('/').pop() ?? root),
    running: reply.running === true,
    transcript: reply.transcript,
  };
}

/** Asks the agent for a session on `target`; the session, or the refusing reply. */
export async function openSession(
  target: ProjectTarget,
): Promise<{ session: StudioSession } | { refused: CodeReply }> {
  const reply = await codeApi(SESSION_PATH, target);
  const session = sessionFromReply(reply);
  return session ? { session } : { refused: reply };
}

/**
 * The current-session reference and the requests bound to it. `current` changes at once when
 * the session is replaced, so work still in flight uses the new id.
 */
export interface SessionLink {
  readonly current: StudioSession;
  /** Replaces the session (same root): here at once, then for every `onReplace` listener. */
  replace: (session: StudioSession) => void;
  /** Calls `listener` with each replacing session; returns the function that stops it. */
  onReplace: (listener: (session: StudioSession) => void) => () => void;
  /**
   * POSTs `fields` and the current `session_id` to `path`. An "unknown session" answer re-opens
   * the project by its root once and repeats the call with the new id; the last reply is
   * returned, a second "unknown session" as it is. Never rejects.
   */
  call: (path: string, fields?: Record<string, unknown>) => Promise<CodeReply>;
}

const isUnknownSession = (reply: CodeReply) =>
  !isOk(reply) && typeof reply.error === 'string' && reply.error.includes('unknown session');

export function createSessionLink(initial: StudioSession): SessionLink {
  let current = initial;
  const listeners = new Set<(session: StudioSession) => void>();
  // One re-open serves every call that met the lost session meanwhile.
  let reopening: Promise<void> | null = null;

  const replace = (session: StudioSession) => {
    current = session;
    for (const listener of [...listeners]) listener(session);
  };

  const reopen = (lostId: string) =>
    (reopening ??= (async () => {
      const reply = await codeApi(SESSION_PATH, { path: current.root });
      const session = sessionFromReply(reply);
      if (session && current.id === lostId) replace(session);
    })().finally(() => {
      reopening = null;
    }));

  const send = (path: string, fields: Record<string, unknown>) =>
    codeApi(path, { session_id: current.id, ...fields });

  return {
    get current() {
      return current;
    },
    replace,
    onReplace(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    async call(path, fields = {}) {
      const usedId = current.id;
      const first = await send(path, fields);
      if (!isUnknownSession(first)) return first;
      if (current.id === usedId) await reopen(usedId);
      if (current.id === usedId) return first;
      return send(path, fields);
    },
  };
}
