import { withTimeLimit } from '../lib/time-limit';
import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';

export interface ReminderTask {
  id: string;
  text: string;
  completed: boolean;
}

/** The agent answers from its own store: a slow answer is given up. */
export const TASKS_TIME_LIMIT_MS = 10_000;

const SAMPLE_TASKS: readonly ReminderTask[] = [
  { id: '1', text: 'Pick up cake', completed: false },
  { id: '2', text: 'Call Aunt Dot', completed: false },
  { id: '3', text: 'Buy party supplies', completed: false },
];

/** A new open task, its id the time it was made in ms. */
export function newTask(text: string): ReminderTask {
  return { id: String(Date.now()), text, completed: false };
}

/** The well-formed tasks of a list the agent sent; a malformed item is left out. */
function readTasks(list: unknown[]): ReminderTask[] {
  return list.flatMap((item: unknown) => {
    if (typeof item !== 'object' || item === null) return [];
    const t = item as Record<string, unknown>;
    if (typeof t.text !== 'string') return [];
    const id = typeof t.id === 'string' || typeof t.id === 'number' ? String(t.id) : t.text;
    return [{ id, text: t.text, completed: t.completed === true }];
  });
}

/** The stored tasks: the agent's list, the samples when it keeps none, [] on an error status. */
export async function loadTasks(signal: AbortSignal): Promise<readonly ReminderTask[]> {
  try {
    return await withTimeLimit('the reminders request', TASKS_TIME_LIMIT_MS, async (limit) => {
      const response = await apiFetch(`${baseUrl}/api/store/todos`, {
        signal: AbortSignal.any([signal, limit]),
      });
      if (!response.ok) return [];
      const body: unknown = await response.json().catch(() => null);
      const tasks = (body as { tasks?: unknown } | null)?.tasks;
      return Array.isArray(tasks) ? readTasks(tasks) : SAMPLE_TASKS;
    });
  } catch (error) {
    console.error('[reminders] Failed to load tasks', error);
    return [];
  }
}

/**
 * Sends each new list whole, one after the other: a save waits for the one
 * before it to settle, so the agent stores the lists in the order they were
 * made and the last one made is the one it keeps.
 */
export class TaskSaver {
  private last: Promise<void> = Promise.resolve();

  save(tasks: readonly ReminderTask[]): Promise<void> {
    const body = JSON.stringify({ tasks });
    this.last = this.last.then(() =>
      withTimeLimit('saving the reminders', TASKS_TIME_LIMIT_MS, (signal) =>
        apiFetch(`${baseUrl}/api/store/todos`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body,
          signal,
        }),
      ).then(
        () => undefined,
        (error: unknown) => {
          console.error('[reminders] Failed to save tasks', error);
        },
      ),
    );
    return this.last;
  }
}
