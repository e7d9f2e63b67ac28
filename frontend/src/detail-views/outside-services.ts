import { serviceHosts } from '../lib/service-hosts';
import { withTimeLimit } from '../lib/time-limit';
import { apiFetch } from '../platform/api-fetch';

/** Outside services answer from far away: a slow one is given up. */
export const SERVICE_TIME_LIMIT_MS = 10_000;

type Reply = Record<string, unknown>;

/**
 * A JSON reply of an outside service under its time limit; rejects on an error
 * status, a body that is not JSON, the limit passed or `signal` aborted.
 * Through `apiFetch`: inside the app its HTTP client, since the app's own page
 * is secure and a plain-HTTP fetch from it would be blocked as mixed content.
 */
export function serviceJson(what: string, url: string, signal: AbortSignal): Promise<unknown> {
  return withTimeLimit(what, SERVICE_TIME_LIMIT_MS, async (limit) => {
    const response = await apiFetch(url, { signal: AbortSignal.any([signal, limit]) });
    if (!response.ok) throw new Error(`${what} answered ${String(response.status)}`);
    return (await response.json()) as unknown;
  });
}

const asObject = (value: unknown): Reply =>
  typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Reply) : {};

/** The device's place by its public address ("/json" or "/json/"), {} when the reply is no object. */
export async function geolocate(path: '/json' | '/json/', signal: AbortSignal): Promise<Reply> {
  return asObject(
    await serviceJson('the geolocation service', `${serviceHosts.geolocation}${path}`, signal),
  );
}

export const finite = (value: unknown): number | undefined =>
  typeof value === 'number' && Number.isFinite(value) ? value : undefined;
