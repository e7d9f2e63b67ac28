import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';
import { withTimeLimit } from '../lib/time-limit';

/**
 * How long one health check may take, answer body included. A hung agent
 * fails each check here instead of never; the 5-s poll period then gives one
 * verdict per period, and the shell keeps no request of a failed check open.
 */
export const HEALTH_CHECK_LIMIT_MS = 4_000;

/**
 * One health check of the agent: true only for a 2xx answer whose JSON has
 * `status` "ok". Every failure (no answer within the limit or after apiFetch's
 * retries, another status, a body that is not JSON) is false, silently; a
 * check past its limit is cancelled, its forwarded request included.
 */
export async function checkHealth(): Promise<boolean> {
  try {
    return await withTimeLimit('the health check', HEALTH_CHECK_LIMIT_MS, async (signal) => {
      const response = await apiFetch(`${baseUrl}/health`, { method: 'GET', signal });
      if (!response.ok) {
        return false;
      }
      const body: unknown = await response.json();
      return typeof body === 'object' && body !== null && 'status' in body && body.status === 'ok';
    });
  } catch {
    return false;
  }
}
