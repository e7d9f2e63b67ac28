import { isPlainObject } from '../../lib/plain-object';

/** The agent's restore point before a message's run, sent back as it came. */
export type Checkpoint = string | number;

export interface PlanTask {
  title: string;
  status: string;
}

export interface Plan {
  title: string;
  tasks: PlanTask[];
}

/** An `ask_user` card as the agent sends it; its fields are read by the card views. */
export type QuestionCardData = Readonly<Record<string, unknown>>;

/** One entry of the copilot's conversation. */
export type ChatEntry =
  | { kind: 'user'; text: string; checkpoint?: Checkpoint }
  | { kind: 'assistant'; text: string }
  | { kind: 'error'; text: string }
  | { kind: 'plan'; plan: Plan }
  | { kind: 'question'; card: QuestionCardData; resolved?: boolean };

const text = (value: unknown) => (typeof value === 'string' ? value : '');

export const checkpointOf = (value: unknown): Checkpoint | undefined =>
  typeof value === 'string' || (typeof value === 'number' && Number.isFinite(value))
    ? value
    : undefined;

/** A plan's tasks: each object's `title` and `status` as texts; a list of another type is empty. */
export function planTasks(tasks: unknown): PlanTask[] {
  if (!Array.isArray(tasks)) return [];
  return (tasks as unknown[]).map((task) =>
    isPlainObject(task)
      ? { title: text(task.title), status: text(task.status) }
      : { title: '', status: '' },
  );
}

function entryOf(item: unknown): ChatEntry | null {
  if (!isPlainObject(item)) return null;
  switch (item.kind) {
    case 'plan':
      return { kind: 'plan', plan: { title: text(item.title), tasks: planTasks(item.tasks) } };
    case 'question':
      return isPlainObject(item.card) ? { kind: 'question', card: item.card } : null;
    case 'user': {
      const checkpoint = checkpointOf(item.checkpoint);
      return {
        kind: 'user',
        text: text(item.text),
        ...(checkpoint === undefined ? {} : { checkpoint }),
      };
    }
    case 'assistant':
    case 'error':
      return { kind: item.kind, text: text(item.text) };
    default:
      return null;
  }
}

/** The agent's stored transcript as entries; kinds it does not know are dropped. */
export function toChatEntries(transcript: unknown): ChatEntry[] {
  if (!Array.isArray(transcript)) return [];
  return (transcript as unknown[]).flatMap((item) => {
    const entry = entryOf(item);
    return entry ? [entry] : [];
  });
}
