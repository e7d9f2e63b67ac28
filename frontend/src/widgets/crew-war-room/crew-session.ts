import { cutText } from '../../lib/cut-text';
import { isPlainObject } from '../../lib/plain-object';
import type { AgentEvent } from '../../platform/state-client';

/** One line of the feed: an expert's message, or one of its tool calls and results. */
export interface CrewFeedEntry {
  /** Unique within the view, for the list's keys. */
  id: number;
  expert: string;
  role: string;
  icon: string;
  text: string;
  /** The message's kind, or "tool", "tool_ok", "tool_err" for tool lines. */
  kind: string;
  tool: string;
  /** Drawn as a message, or as an indented tool line (a message may name any kind). */
  line: 'message' | 'tool';
}

/** What the events of one session have said so far. */
export interface SessionView {
  phase: string | null;
  /** By expert name; a Map, since the names are the agent's text. */
  statuses: ReadonlyMap<string, string>;
  feed: readonly CrewFeedEntry[];
  deliverable: string;
  ended: boolean;
  nextEntryId: number;
}

export const EMPTY_SESSION: SessionView = Object.freeze({
  phase: null,
  statuses: new Map<string, string>(),
  feed: Object.freeze<CrewFeedEntry[]>([]),
  deliverable: '',
  ended: false,
  nextEntryId: 1,
});

/**
 * A session that runs away cannot grow the page without end: past this many
 * entries (more than a session of five phases says) the oldest leave the feed.
 */
export const FEED_LIMIT = 500;
/** Statuses kept at once: far more names than a crew has, against a flood of made-up ones. */
export const STATUS_LIMIT = 200;
/** A message longer than this is cut; no expert's turn needs more, and layout stays quick. */
export const ENTRY_TEXT_LIMIT = 20_000;

export const CREW_EVENT_TYPES = new Set([
  'crew_phase',
  'crew_status',
  'crew_message',
  'crew_tool_call',
  'crew_tool_result',
  'crew_deliverable',
  'crew_session_completed',
]);

// A field of the wrong type counts as absent.
const text = (value: unknown): string => (typeof value === 'string' ? value : '');

// JSON has no text for these (nor for a value an event from the agent cannot hold).
function jsonText(value: unknown): string {
  if (value === undefined || typeof value === 'function' || typeof value === 'symbol') return '';
  try {
    return JSON.stringify(value);
  } catch {
    return '';
  }
}

function withEntry(view: SessionView, entry: Omit<CrewFeedEntry, 'id'>): SessionView {
  const feed = [
    ...view.feed,
    { ...entry, text: cutText(entry.text, ENTRY_TEXT_LIMIT), id: view.nextEntryId },
  ];
  return {
    ...view,
    feed: feed.length > FEED_LIMIT ? feed.slice(feed.length - FEED_LIMIT) : feed,
    nextEntryId: view.nextEntryId + 1,
  };
}

/**
 * True when the event belongs to the session the view follows: always while no
 * session id is known (the events of a run may come before its answer), else
 * unless it names another session. A `session_id` that is not a text names none.
 */
export function isForSession(payload: Record<string, unknown>, sessionId: string | null): boolean {
  return (
    sessionId === null || typeof payload.session_id !== 'string' || payload.session_id === sessionId
  );
}

/**
 * The view after one agent event: the same object when the event is not a
 * crew event or belongs to another session.
 */
export function applyCrewEvent(
  view: SessionView,
  event: AgentEvent,
  sessionId: string | null,
): SessionView {
  if (typeof event.type !== 'string' || !CREW_EVENT_TYPES.has(event.type)) return view;
  const p = isPlainObject(event.payload) ? event.payload : {};
  if (!isForSession(p, sessionId)) return view;
  switch (event.type) {
    case 'crew_phase':
      return { ...view, phase: typeof p.phase === 'string' ? p.phase : null };
    case 'crew_status': {
      if (typeof p.expert !== 'string') return view;
      const statuses = new Map(view.statuses);
      statuses.delete(p.expert);
      if (typeof p.status === 'string') {
        // The oldest name set leaves first.
        if (statuses.size >= STATUS_LIMIT) statuses.delete(statuses.keys().next().value ?? '');
        statuses.set(p.expert, p.status);
      }
      return { ...view, statuses };
    }
    case 'crew_message':
      return withEntry(view, {
        expert: text(p.expert),
        role: text(p.role),
        icon: text(p.icon),
        // A text of another type is still worth reading: shown as its JSON.
        text: typeof p.text === 'string' ? p.text : jsonText(p.text),
        kind: text(p.kind),
        tool: '',
        line: 'message',
      });
    case 'crew_tool_call':
      return withEntry(view, {
        expert: text(p.expert),
        role: '',
        icon: text(p.icon),
        text: jsonText(p.args),
        kind: 'tool',
        tool: text(p.tool),
        line: 'tool',
      });
    case 'crew_tool_result': {
      const ok = p.success === true;
      const summary = typeof p.summary === 'string' && p.summary !== '' ? p.summary : null;
      return withEntry(view, {
        expert: text(p.expert),
        role: '',
        icon: '',
        text: summary ?? (ok ? 'ok' : 'failed'),
        kind: ok ? 'tool_ok' : 'tool_err',
        tool: text(p.tool),
        line: 'tool',
      });
    }
    case 'crew_deliverable':
      return { ...view, deliverable: text(p.markdown) };
    default:
      return { ...view, ended: true };
  }
}
