import { withTimeLimit } from '../../lib/time-limit';
import { isPlainObject } from '../../lib/plain-object';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';

/** An agent reply as the studio reads it: `ok`, and `error` on failure, beside its own fields. */
export type CodeReply = Record<string, unknown>;

// One request of the studio: past the bridge's own retries (about 5 s) the agent may take a
// while to read or write a large file, but a longer silence is a hung agent.
const CODE_REQUEST_DEADLINE_MS = 30_000;

const messageOf = (error: unknown) =>
  error instanceof Error ? error.message : typeof error === 'string' ? error : String(error);

/**
 * Sends one request to the agent's `path`: GET without a body, POST with `body` as JSON. Never
 * rejects: the reply's JSON object whatever the HTTP status, else {ok: false, error} naming a
 * reply that is no JSON object or an agent that cannot be reached.
 */
export async function codeApi(path: string, body?: unknown): Promise<CodeReply> {
  try {
    return await withTimeLimit(
      `the agent's answer to ${path}`,
      CODE_REQUEST_DEADLINE_MS,
      async (signal) => {
        const response = await apiFetch(`${baseUrl}${path}`, {
          method: body === undefined ? 'GET' : 'POST',
          headers: { 'Content-Type': 'application/json' },
          ...(body === undefined ? {} : { body: JSON.stringify(body) }),
          signal,
        });
        const text = await response.text();
        let parsed: unknown;
        try {
          parsed = JSON.parse(text);
        } catch {
          parsed = undefined;
        }
        if (!isPlainObject(parsed)) {
          return { ok: false, error: `Bad response from agent (HTTP ${String(response.status)})` };
        }
        return parsed;
      },
    );
  } catch (error) {
    return { ok: false, error: `Agent unreachable: ${messageOf(error)}` };
  }
}

/** Whether the agent said `ok`. */
export const isOk = (reply: CodeReply) => reply.ok === true;

/** The reply's own error text, when it has one that is not empty. */
export function errorOf(reply: CodeReply): string | undefined {
  return typeof reply.error === 'string' && reply.error !== '' ? reply.error : undefined;
}
