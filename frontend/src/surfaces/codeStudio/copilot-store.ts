import { createStore, type Store } from '../../lib/store';
import { toChatEntries, type ChatEntry } from './chat-entries';
import type { StudioSession } from './session-link';

/** A background process of the project, as the agent lists it. */
export interface BackgroundProcess {
  pid: number;
  command: string;
}

/** What the copilot column shows: the conversation, the run and its activity. */
export interface CopilotState {
  entries: readonly ChatEntry[];
  running: boolean;
  /** The work strip's lines, oldest first. */
  activity: readonly string[];
  procs: readonly BackgroundProcess[];
  /** The text in the input row. */
  input: string;
}

export type CopilotStore = Store<CopilotState>;

/** The copilot's state for a session just opened: its transcript and whether it runs. */
export function createCopilotStore(session: StudioSession): CopilotStore {
  return createStore<CopilotState>({
    entries: toChatEntries(session.transcript),
    running: session.running,
    activity: [],
    procs: [],
    input: '',
  });
}

/** Appends `entry` to the conversation. */
export function appendEntry(store: CopilotStore, entry: ChatEntry): void {
  store.set((state) => ({ ...state, entries: [...state.entries, entry] }));
}

/** Appends an error entry: the studio's way of telling the user what failed. */
export function reportError(store: CopilotStore, text: string): void {
  appendEntry(store, { kind: 'error', text });
}
