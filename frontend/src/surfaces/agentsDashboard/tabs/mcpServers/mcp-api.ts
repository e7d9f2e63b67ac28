import { withTimeLimit } from '../../../../lib/time-limit';
import { baseUrl } from '../../../../platform/api-base';
import { apiFetch } from '../../../../platform/api-fetch';
import { readCatalog, type CatalogEntry } from './catalog';

/**
 * How long one catalog, connect, client or disconnect request may take. The
 * agent may reach out to the connector before it answers; past this the
 * entry shows "Failed" instead of a spinner that never ends.
 */
export const MCP_REQUEST_LIMIT_MS = 15_000;

/** A cancel is best effort: the view is already closed, so it waits less. */
export const MCP_CANCEL_LIMIT_MS = 5_000;

async function post(path: string, body: unknown, what: string, ms = MCP_REQUEST_LIMIT_MS) {
  return withTimeLimit(what, ms, async (signal) => {
    const response = await apiFetch(`${baseUrl}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
      signal,
    });
    return (await response.json()) as unknown;
  });
}

/** The catalog's entries; rejects when the agent cannot be reached or answers late. */
export async function fetchCatalog(): Promise<CatalogEntry[]> {
  const reply = await withTimeLimit(
    'the connector catalog',
    MCP_REQUEST_LIMIT_MS,
    async (signal) => {
      const response = await apiFetch(`${baseUrl}/api/mcp/catalog`, { signal });
      if (!response.ok) throw new Error(`HTTP ${String(response.status)}`);
      return (await response.json()) as unknown;
    },
  );
  return readCatalog(reply);
}

/** Connects (or reconnects) a connector; the reply as JSON, rejecting when it is not JSON. */
export const connectConnector = (id: string, reconnect: boolean) =>
  post(reconnect ? '/api/mcp/reconnect' : '/api/mcp/connect', { id }, `connecting ${id}`);

/** Hands the agent the user's own OAuth client for a connector. */
export const setConnectorClient = (id: string, clientId: string, clientSecret: string) =>
  post(
    '/api/mcp/oauth/set_client',
    { id, client_id: clientId, client_secret: clientSecret },
    `the OAuth client of ${id}`,
  );

/** Removes a connector; the reply is not read. */
export async function disconnectConnector(id: string): Promise<void> {
  await withTimeLimit(`disconnecting ${id}`, MCP_REQUEST_LIMIT_MS, async (signal) => {
    await apiFetch(`${baseUrl}/execute_tool`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ tool_name: 'REMOVE_MCP_SERVER', args: { name: id } }),
      signal,
    });
  });
}

/** Tells the agent the user gave up signing in to `server`; every failure is ignored. */
export async function cancelSignIn(server: string): Promise<void> {
  try {
    await withTimeLimit(`cancelling the sign-in to ${server}`, MCP_CANCEL_LIMIT_MS, (signal) =>
      apiFetch(`${baseUrl}/api/mcp/oauth/cancel`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ server }),
        signal,
      }),
    );
  } catch {
    // The view is closed already; the agent gives up the sign-in on its own in time.
  }
}
