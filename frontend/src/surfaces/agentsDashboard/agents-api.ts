import { isPlainObject } from '../../lib/plain-object';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';

/**
 * Loads, saves, deletes and run requests of the dashboard: each touches a
 * little of the agent's store, so one still unanswered after this is stuck
 * and fails instead of leaving its view waiting.
 */
export const AGENTS_REQUEST_LIMIT_MS = 15_000;

/**
 * Every request of the task chat and the skills and plugins tabs: each reads
 * or writes one record in the agent's store, so one unanswered after this is
 * stuck and counts as failed.
 */
export const TASK_REQUEST_LIMIT_MS = 15_000;

/** An AI draft asks the agent's model to write a whole agent, which may take minutes. */
export const AGENT_DRAFT_LIMIT_MS = 180_000;

/**
 * One request to the agent at `path` (already encoded), ended with a
 * TimeLimitError after `limitMs`. A body is sent as JSON text.
 */
export function agentRequest(
  what: string,
  path: string,
  { method = 'GET', body }: { method?: string; body?: unknown } = {},
  limitMs = AGENTS_REQUEST_LIMIT_MS,
): Promise<Response> {
  return withTimeLimit(what, limitMs, (signal) =>
    apiFetch(`${baseUrl}${path}`, {
      method,
      signal,
      ...(body !== undefined && {
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(body),
      }),
    }),
  );
}

/** The reply's JSON object; a body that is not JSON, or not an object, reads as `{}`. */
export async function replyObject(response: Response): Promise<Record<string, unknown>> {
  try {
    const body: unknown = await response.json();
    return isPlainObject(body) ? body : {};
  } catch {
    return {};
  }
}

/** A reply member that should be a list: anything else reads as empty. */
export const listOf = (value: unknown): readonly unknown[] => (Array.isArray(value) ? value : []);
