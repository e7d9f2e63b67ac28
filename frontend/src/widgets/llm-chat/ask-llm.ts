import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';

/** The model the chat widget asks for. */
export const LLM_MODEL = 'llama3.2:latest';
/** A local model may take long over a long answer; past this the question is given up. */
export const LLM_TIME_LIMIT_MS = 120_000;

export const NO_ANSWER_TEXT = "I didn't get that.";
export const SERVER_FAILED_TEXT = 'Error: Server failed.';
export const CONNECTION_ERROR_PREFIX = 'Connection error: ';

async function replyText(response: Response): Promise<string> {
  if (!response.ok) {
    return SERVER_FAILED_TEXT;
  }
  let body: unknown;
  try {
    body = await response.json();
  } catch {
    // A body that is not JSON carries no answer.
    return NO_ANSWER_TEXT;
  }
  const answer = (body as { response?: unknown } | null)?.response;
  return typeof answer === 'string' && answer !== '' ? answer : NO_ANSWER_TEXT;
}

/**
 * Asks the agent's language model one question, alone (no earlier messages),
 * and resolves with the text to show: the answer, or the text that says why
 * there is none. Never rejects.
 */
export async function askLlm(prompt: string): Promise<string> {
  try {
    return await withTimeLimit('the question', LLM_TIME_LIMIT_MS, (signal) =>
      apiFetch(`${baseUrl}/api/llm`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ prompt, model: LLM_MODEL }),
        signal,
      }).then(replyText),
    );
  } catch (error) {
    return CONNECTION_ERROR_PREFIX + (error instanceof Error ? error.message : String(error));
  }
}
