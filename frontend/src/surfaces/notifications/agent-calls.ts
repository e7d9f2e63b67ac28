import { withTimeLimit } from '../../lib/time-limit';
import { apiFetch } from '../../platform/api-fetch';
import { baseUrl } from '../../platform/api-base';

/**
 * How long one notification request may take, the forwarding's own retries
 * included; past it the operation counts as failed and the view stays as it was.
 */
export const NOTIFICATION_REQUEST_LIMIT_MS = 15_000;

export interface AgentCall {
  method?: 'GET' | 'POST';
  /** Sent as JSON; none sends no body. */
  body?: unknown;
  /** Read the reply of any status (its own fields tell the outcome). */
  anyStatus?: boolean;
}

/**
 * One request to the agent at `path`. Resolves with the reply's JSON (null
 * when it reads none) for a 2xx status; rejects on any other status, as the
 * agent then did not do what was asked, unless `anyStatus` is set.
 */
export async function callAgent(
  path: string,
  { method = 'GET', body, anyStatus = false }: AgentCall = {},
) {
  const response = await withTimeLimit(
    `${method} ${path}`,
    NOTIFICATION_REQUEST_LIMIT_MS,
    (signal) =>
      apiFetch(`${baseUrl}${path}`, {
        method,
        signal,
        ...(body !== undefined && {
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(body),
        }),
      }),
  );
  if (!anyStatus && (response.status < 200 || response.status > 299)) {
    throw new Error(`HTTP ${String(response.status)}`);
  }
  const text = await response.text();
  return text === '' ? null : (JSON.parse(text) as unknown);
}

/** Like `callAgent`, but a reply that is not JSON is no failure (the reply is not read). */
export async function postToAgent(path: string): Promise<void> {
  await callAgent(path, { method: 'POST' }).catch((error: unknown) => {
    if (error instanceof SyntaxError) return;
    throw error;
  });
}
