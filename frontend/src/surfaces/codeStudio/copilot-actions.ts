import { createFrameBatch } from '../../lib/frame-batch';
import { isPlainObject } from '../../lib/plain-object';
import { codeApi, errorOf, isOk } from './code-api';
import { checkpointOf, toChatEntries, type ChatEntry } from './chat-entries';
import { applyCodeEvents, type ArrivedEvent, type CopilotEffect } from './copilot-events';
import {
  appendEntry,
  reportError,
  type BackgroundProcess,
  type CopilotStore,
} from './copilot-store';
import type { FileModel } from './file-model';
import { SESSION_PATH, sessionFromReply, type SessionLink } from './session-link';

/** The agent's `procs`, each with a whole `pid`; a list of another type reads as empty. */
export function processList(procs: unknown): BackgroundProcess[] {
  if (!Array.isArray(procs)) return [];
  return (procs as unknown[]).flatMap((p) =>
    isPlainObject(p) && typeof p.pid === 'number' && Number.isInteger(p.pid)
      ? [{ pid: p.pid, command: typeof p.command === 'string' ? p.command : '' }]
      : [],
  );
}

/**
 * Events held for the next frame at most; a fuller batch is applied at once. A run reports a few
 * hundred a second, so this is a few seconds of a page that draws no frames.
 */
const MAX_HELD_EVENTS = 1000;

/** What the copilot panel does; every request goes through the session link. */
export interface CopilotActions {
  /** Takes a `code_agent` payload; the events of a frame are applied together at its start. */
  handleEvent: (payload: unknown) => void;
  /** Drops the events not yet applied: the workspace goes. */
  dropEvents: () => void;
  send: () => Promise<void>;
  answer: (index: number, send: string, show: string) => Promise<void>;
  undo: (index: number) => Promise<void>;
  newChat: () => Promise<void>;
  stop: () => Promise<void>;
  fetchProcs: () => Promise<void>;
  kill: (pid: number) => Promise<void>;
  /** One round of the run poll: ends a run whose end was missed. */
  pollRun: () => Promise<void>;
}

export function createCopilotActions(
  copilot: CopilotStore,
  link: SessionLink,
  files: FileModel,
): CopilotActions {
  // Set while a message is being started (tabs saved, the chat answer awaited).
  let sending = false;
  const patch = (change: Partial<ReturnType<CopilotStore['get']>>) => {
    copilot.set((state) => ({ ...state, ...change }));
  };

  const fetchProcs = async () => {
    const reply = await link.call('/api/code/procs');
    if (isOk(reply)) patch({ procs: processList(reply.procs) });
  };

  const runEffect = (effect: CopilotEffect) => {
    switch (effect.kind) {
      case 'refreshTree':
        void files.refreshTree();
        break;
      case 'refreshProcs':
        void fetchProcs();
        break;
      case 'reread':
        void files.reread(effect.path, true);
        break;
      case 'closeTab':
        files.dropTab(effect.path);
        break;
    }
  };

  // A run's events come a few milliseconds apart; applied one by one, each drew the panel and
  // laid the page out again, and a long run held the page's frames for seconds.
  const events = createFrameBatch<ArrivedEvent>((batch) => {
    const { state, effects } = applyCodeEvents(copilot.get(), batch, files.store.get().tabs);
    copilot.set(state);
    effects.forEach(runEffect);
  }, MAX_HELD_EVENTS);

  const lastUserIndex = (entries: readonly ChatEntry[]) =>
    entries.findLastIndex((entry) => entry.kind === 'user');

  return {
    handleEvent(payload) {
      // Matched against the session that is current as it arrives, not when it is applied.
      events.push({ payload, sessionId: link.current.id });
    },
    dropEvents: events.cancel,
    async send() {
      const text = copilot.get().input.trim();
      if (text === '' || copilot.get().running || sending) return;
      sending = true;
      try {
        patch({ input: '' });
        appendEntry(copilot, { kind: 'user', text });
        await files.saveAllDirty();
        const reply = await link.call('/api/code/chat', { message: text });
        if (isOk(reply)) {
          const checkpoint = checkpointOf(reply.checkpoint);
          copilot.set((state) => {
            const at = lastUserIndex(state.entries);
            const entries =
              checkpoint === undefined
                ? state.entries
                : state.entries.map((e, i) =>
                    i === at && e.kind === 'user' ? { ...e, checkpoint } : e,
                  );
            return { ...state, running: true, entries };
          });
          return;
        }
        copilot.set((state) => {
          const at = lastUserIndex(state.entries);
          return {
            ...state,
            entries: [
              ...state.entries.filter((_, i) => i !== at),
              { kind: 'error', text: errorOf(reply) ?? 'Could not start the agent.' },
            ],
            input: text,
          };
        });
      } finally {
        sending = false;
      }
    },
    async answer(index, send, show) {
      const reply = await link.call('/api/code/answer', { text: send });
      if (!isOk(reply)) {
        reportError(copilot, errorOf(reply) ?? 'Could not send the answer.');
        return;
      }
      copilot.set((state) => ({
        ...state,
        entries: [
          ...state.entries.map((e, i) =>
            i === index && e.kind === 'question' ? { ...e, resolved: true } : e,
          ),
          { kind: 'user', text: show },
        ],
      }));
    },
    async undo(index) {
      const entry = copilot.get().entries[index];
      if (copilot.get().running || entry?.kind !== 'user' || entry.checkpoint === undefined) return;
      const reply = await link.call('/api/code/undo', { checkpoint: entry.checkpoint });
      if (!isOk(reply)) {
        reportError(copilot, errorOf(reply) ?? 'Undo failed.');
        return;
      }
      copilot.set((state) => ({
        ...state,
        entries: state.entries.slice(0, index),
        input: entry.text,
        activity: [],
      }));
      void files.refreshTree();
      for (const tab of files.store.get().tabs) {
        if (!(await files.reread(tab.path, false))) files.dropTab(tab.path);
      }
    },
    async newChat() {
      if (copilot.get().running) return;
      const reply = await link.call('/api/code/chat/clear');
      if (isOk(reply)) patch({ entries: [], activity: [] });
    },
    async stop() {
      await link.call('/api/code/stop');
    },
    fetchProcs,
    async kill(pid) {
      await link.call('/api/code/procs/kill', { pid });
      await fetchProcs();
    },
    async pollRun() {
      const reply = await codeApi(SESSION_PATH, { path: link.current.root });
      if (!isOk(reply) || reply.running === true || !copilot.get().running) return;
      // Events that came before this answer are in the transcript: applied now, before it
      // replaces the conversation, their entries are not added a second time after it.
      events.flush();
      patch({ running: false, entries: toChatEntries(reply.transcript) });
      const session = sessionFromReply(reply);
      if (session && session.id !== link.current.id) link.replace(session);
      void files.refreshTree();
    },
  };
}
