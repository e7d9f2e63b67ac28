import { isPlainObject } from '../../lib/plain-object';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';

// The agent composes with a model and may look facts up first; a minute and a half covers a
// slow generation, a longer silence is a hung agent.
const SIM_REQUEST_DEADLINE_MS = 90_000;

/** The agent's reply object, or the failure of the request as text. */
export type SimCall = { reply: Record<string, unknown> } | { failure: string };

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/**
 * POSTs `body` as JSON to the agent's `path`. Never rejects: a reply that is not a JSON object
 * counts as a failed request, as does an agent that cannot be reached in time.
 */
export async function postSim(path: string, body: unknown): Promise<SimCall> {
  try {
    return await withTimeLimit(
      `the agent's answer to ${path}`,
      SIM_REQUEST_DEADLINE_MS,
      async (signal) => {
        const response = await apiFetch(`${baseUrl}${path}`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(body),
          signal,
        });
        const text = await response.text();
        let parsed: unknown;
        try {
          parsed = JSON.parse(text);
        } catch {
          return { failure: `the reply to ${path} is not JSON (HTTP ${String(response.status)})` };
        }
        return isPlainObject(parsed)
          ? { reply: parsed }
          : { failure: `the reply to ${path} is not a JSON object` };
      },
    );
  } catch (error) {
    return { failure: messageOf(error) };
  }
}

/** The reply's own error text, when it has one that is not empty. */
export function errorOf(reply: Record<string, unknown>): string | undefined {
  return typeof reply.error === 'string' && reply.error !== '' ? reply.error : undefined;
}
