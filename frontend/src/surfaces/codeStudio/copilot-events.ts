import { isPlainObject } from '../../lib/plain-object';
import { planTasks, type ChatEntry } from './chat-entries';
import type { CopilotState } from './copilot-store';
import type { OpenFile } from './file-model';

/** What an event asks of the rest of the workspace besides the copilot's own state. */
export type CopilotEffect =
  | { kind: 'refreshTree' }
  | { kind: 'refreshProcs' }
  | { kind: 'reread'; path: string }
  | { kind: 'closeTab'; path: string };

/** The work strip keeps this many lines; the oldest go first. */
export const MAX_ACTIVITY_LINES = 300;

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const idText = (value: unknown) =>
  typeof value === 'string' || typeof value === 'number' ? String(value) : null;

/** `lines` with `line` added, the oldest dropped past the bound. */
export function withLine(lines: readonly string[], line: string): string[] {
  const next = [...lines, line];
  return next.length > MAX_ACTIVITY_LINES ? next.slice(next.length - MAX_ACTIVITY_LINES) : next;
}

/** The work strip's line for a command the agent ran. */
export function commandLine(payload: Readonly<Record<string, unknown>>): string {
  const command = text(payload.command);
  if (payload.background === true) return `$ ${command}  (background, pid ${String(payload.pid)})`;
  if (payload.timeout === true) return `$ ${command}  → timed out`;
  return `$ ${command}  → exit ${String(payload.exit_code)}`;
}

export interface Outcome {
  state: CopilotState;
  effects: CopilotEffect[];
}

type Handler = (
  state: CopilotState,
  payload: Readonly<Record<string, unknown>>,
  tabs: readonly OpenFile[],
) => Outcome;

const only = (state: CopilotState): Outcome => ({ state, effects: [] });
const addLine = (state: CopilotState, line: string): CopilotState => ({
  ...state,
  activity: withLine(state.activity, line),
});
const addEntry = (state: CopilotState, entry: ChatEntry): CopilotState => ({
  ...state,
  entries: [...state.entries, entry],
});

function updateTask(state: CopilotState, index: unknown, status: unknown): CopilotState {
  const at = state.entries.findLastIndex((entry) => entry.kind === 'plan');
  const plan = state.entries[at];
  if (plan?.kind !== 'plan' || typeof index !== 'number' || !Number.isInteger(index)) return state;
  if (index < 0 || index >= plan.plan.tasks.length || typeof status !== 'string') return state;
  const tasks = plan.plan.tasks.map((task, i) => (i === index ? { ...task, status } : task));
  const entries = state.entries.map((entry, i) =>
    i === at ? { kind: 'plan' as const, plan: { ...plan.plan, tasks } } : entry,
  );
  return { ...state, entries };
}

const HANDLERS: Readonly<Record<string, Handler>> = {
  run_start: (state) => only({ ...state, running: true, activity: [] }),
  plan: (state, payload) => {
    const tasks = planTasks(payload.tasks);
    if (tasks.length <= 1) return only(state);
    const title = typeof payload.title === 'string' ? payload.title : 'Plan';
    return only(addEntry(state, { kind: 'plan', plan: { title, tasks } }));
  },
  task_update: (state, payload) => only(updateTask(state, payload.index, payload.status)),
  status: (state, payload) => only(addLine(state, text(payload.text))),
  tool: (state, payload) => {
    if (payload.tool === 'read_file') return only(addLine(state, `reading ${text(payload.path)}`));
    if (payload.tool === 'list_files') return only(addLine(state, 'listing files'));
    return only(state);
  },
  file_written: (state, payload, tabs) => {
    const path = text(payload.path);
    const deleted = payload.deleted === true;
    const effects: CopilotEffect[] = [{ kind: 'refreshTree' }];
    const tab = tabs.find((t) => t.path === path);
    // A dirty tab keeps what the user typed, deleted file or not: it can be saved again.
    if (tab && !tab.dirty)
      effects.push(deleted ? { kind: 'closeTab', path } : { kind: 'reread', path });
    return { state: addLine(state, `${deleted ? 'deleted' : 'wrote'} ${path}`), effects };
  },
  command: (state, payload) => ({
    state: addLine(state, commandLine(payload)),
    effects: payload.background === true ? [{ kind: 'refreshProcs' }] : [],
  }),
  assistant: (state, payload) =>
    only(addEntry(state, { kind: 'assistant', text: text(payload.text) })),
  ask_user: (state, payload) =>
    only(
      addEntry(state, { kind: 'question', card: isPlainObject(payload.card) ? payload.card : {} }),
    ),
  ask_user_resolved: (state, payload) => {
    const id = idText(payload.card_id);
    if (id === null) return only(state);
    const entries = state.entries.map((entry) =>
      entry.kind === 'question' && idText(entry.card.id) === id
        ? { ...entry, resolved: true }
        : entry,
    );
    return only({ ...state, entries });
  },
  run_end: (state, payload) => {
    let next: CopilotState = { ...state, running: false };
    if (payload.ok === false && typeof payload.error === 'string' && payload.error !== '')
      next = addEntry(next, { kind: 'error', text: payload.error });
    return { state: next, effects: [{ kind: 'refreshTree' }, { kind: 'refreshProcs' }] };
  },
};

/**
 * What one `code_agent` payload does to the copilot: nothing unless it is a plain object of the
 * session `sessionId` naming an event of the table. `tabs` are the open files now.
 */
export function applyCodeEvent(
  state: CopilotState,
  payload: unknown,
  sessionId: string,
  tabs: readonly OpenFile[],
): Outcome {
  if (!isPlainObject(payload) || idText(payload.session_id) !== sessionId) return only(state);
  const event = payload.event;
  if (typeof event !== 'string' || !Object.hasOwn(HANDLERS, event)) return only(state);
  const handler = HANDLERS[event];
  return handler ? handler(state, payload, tabs) : only(state);
}

/** A `code_agent` payload as it arrived, with the session that was current then. */
export interface ArrivedEvent {
  payload: unknown;
  sessionId: string;
}

/**
 * What a batch of payloads does, in the order they came: one new state for all of them, and
 * each effect once (a burst of writes refreshes the tree once, not once a file).
 */
export function applyCodeEvents(
  state: CopilotState,
  events: readonly ArrivedEvent[],
  tabs: readonly OpenFile[],
): Outcome {
  const effects: CopilotEffect[] = [];
  const asked = new Set<string>();
  let next = state;
  for (const { payload, sessionId } of events) {
    const outcome = applyCodeEvent(next, payload, sessionId, tabs);
    next = outcome.state;
    for (const effect of outcome.effects) {
      const key = JSON.stringify(effect);
      if (asked.has(key)) continue;
      asked.add(key);
      effects.push(effect);
    }
  }
  return { state: next, effects };
}
