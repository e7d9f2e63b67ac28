import { callAgent } from './agent-calls';
import { errorText, isObject } from './records';

/**
 * Asks the agent to summarise the records of `ids`. Resolves with null on
 * success, else with the error line to show: the reply's own `error`, else
 * "Summarization failed"; a request that failed outright gives
 * "Summarization failed: " and its error.
 */
export async function requestSummary(ids: readonly (string | number)[]): Promise<string | null> {
  try {
    const reply = await callAgent('/api/notifications/summarize', {
      method: 'POST',
      body: { ids },
      anyStatus: true,
    });
    if (isObject(reply) && reply.status === 'success') return null;
    const error = isObject(reply) ? reply.error : undefined;
    return typeof error === 'string' && error !== '' ? error : 'Summarization failed';
  } catch (error) {
    return `Summarization failed: ${errorText(error)}`;
  }
}
