import { isPlainObject } from '../../../../lib/plain-object';
import type { AgentEvent } from '../../../../platform/state-client';

/** A connector event the directory handles, read from an agent event; null for any other. */
export type ConnectorEvent =
  | { type: 'OAUTH_AUTHORIZE'; server: string; url: string }
  | { type: 'MCP_CONNECTED' | 'MCP_CONNECT_FAILED'; server: string };

/** The event's connector fields, when they are texts; an event without a text server is none. */
export function readConnectorEvent(event: AgentEvent): ConnectorEvent | null {
  const payload = isPlainObject(event.payload) ? event.payload : {};
  const server = payload.server;
  if (typeof server !== 'string' || server === '') return null;
  if (event.type === 'OAUTH_AUTHORIZE') {
    return typeof payload.url === 'string' && payload.url !== ''
      ? { type: 'OAUTH_AUTHORIZE', server, url: payload.url }
      : null;
  }
  if (event.type === 'MCP_CONNECTED' || event.type === 'MCP_CONNECT_FAILED') {
    return { type: event.type, server };
  }
  return null;
}
