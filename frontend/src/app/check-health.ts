import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';

/**
 * One health check of the agent: true only for a 2xx answer whose JSON has
 * `status` "ok". Every failure (no answer after apiFetch's retries, another
 * status, a body that is not JSON) is false, silently.
 */
export async function checkHealth(): Promise<boolean> {
  try {
    const response = await apiFetch(`${baseUrl}/health`, { method: 'GET' });
    if (!response.ok) {
      return false;
    }
    const body: unknown = await response.json();
    return typeof body === 'object' && body !== null && 'status' in body && body.status === 'ok';
  } catch {
    return false;
  }
}
