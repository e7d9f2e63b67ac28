import { isPlainObject } from '../../lib/plain-object';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';

/** The agent writes a whole document file; past this the save is given up. */
export const SAVE_DOC_LIMIT_MS = 60_000;

/**
 * Asks the agent to save a document and answers with the status text to
 * show. Never rejects: a failure status is "Server Error: {status}", a
 * request that fails or runs past SAVE_DOC_LIMIT_MS "Connection Failed".
 */
export async function saveDoc(title: string, content: string): Promise<string> {
  let response: Response;
  let reply: unknown;
  try {
    ({ response, reply } = await withTimeLimit(
      'Saving the document',
      SAVE_DOC_LIMIT_MS,
      async (signal) => {
        const answer = await apiFetch(`${baseUrl}/save_doc`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ title, content }),
          signal,
        });
        // A failure status needs no body; a success body that is not JSON reads as none.
        const parsed: unknown = answer.ok ? await answer.json().catch(() => null) : null;
        return { response: answer, reply: parsed };
      },
    ));
  } catch {
    return 'Connection Failed';
  }
  if (!response.ok) return `Server Error: ${response.status}`;
  if (isPlainObject(reply) && reply.status === 'success') return 'Saved to Desktop!';
  const message = isPlainObject(reply) ? reply.message : undefined;
  return `Error: ${typeof message === 'string' ? message : String(message)}`;
}
