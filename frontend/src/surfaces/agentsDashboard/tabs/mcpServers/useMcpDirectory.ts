import { useCallback, useEffect, useRef, useState } from 'react';
import { getStateClient } from '../../../../platform/state-client';
import { readConnectorEvent } from './agent-events';
import {
  connectOutcome,
  setClientOutcome,
  type CatalogEntry,
  type ConnectorStatus,
} from './catalog';
import { connectConnector, disconnectConnector, fetchCatalog, setConnectorClient } from './mcp-api';

type Statuses = Readonly<Record<string, ConnectorStatus>>;

/**
 * The directory's catalog, its first-load flag, the status of each connector
 * (none is idle) and the actions on them. The connector events are followed
 * for the life of the component; every change reloads the catalog.
 */
export function useMcpDirectory() {
  const [entries, setEntries] = useState<readonly CatalogEntry[]>([]);
  const [loading, setLoading] = useState(true);
  const [statuses, setStatuses] = useState<Statuses>({});
  const alive = useRef(true);

  const setStatus = useCallback((id: string, status: ConnectorStatus | undefined) => {
    if (!alive.current) return;
    setStatuses((now) => {
      const others = Object.fromEntries(Object.entries(now).filter(([key]) => key !== id));
      return status ? { ...others, [id]: status } : others;
    });
  }, []);

  const reload = useCallback(async () => {
    try {
      const loaded = await fetchCatalog();
      if (alive.current) setEntries(loaded);
    } catch (error) {
      console.error('[McpDirectory] fetch failed:', error);
    } finally {
      if (alive.current) setLoading(false);
    }
  }, []);

  useEffect(() => {
    alive.current = true;
    const client = getStateClient();
    void client.connect();
    void (async () => {
      await reload();
    })();
    const stop = client.onEvent((event) => {
      const connector = readConnectorEvent(event);
      if (!connector) return;
      if (connector.type === 'OAUTH_AUTHORIZE') setStatus(connector.server, 'authorizing');
      else if (connector.type === 'MCP_CONNECT_FAILED') setStatus(connector.server, 'error');
      else {
        setStatus(connector.server, undefined);
        void reload();
      }
    });
    return () => {
      alive.current = false;
      stop();
    };
  }, [reload, setStatus]);

  const connect = useCallback(
    async (entry: CatalogEntry, reconnect = false) => {
      setStatus(entry.id, 'connecting');
      let outcome;
      try {
        outcome = connectOutcome(await connectConnector(entry.id, reconnect));
      } catch {
        outcome = 'error' as const;
      }
      if (outcome === 'setup') setStatus(entry.id, undefined);
      else if (outcome === 'authorizing') setStatus(entry.id, 'authorizing');
      else if (outcome === 'connected') {
        setStatus(entry.id, undefined);
        void reload();
      } else setStatus(entry.id, 'error');
    },
    [reload, setStatus],
  );

  const setClient = useCallback(
    async (entry: CatalogEntry, clientId: string, clientSecret: string) => {
      setStatus(entry.id, 'connecting');
      let outcome;
      try {
        outcome = setClientOutcome(await setConnectorClient(entry.id, clientId, clientSecret));
      } catch {
        outcome = 'error' as const;
      }
      if (outcome === 'error') {
        setStatus(entry.id, 'error');
        return;
      }
      setStatus(entry.id, outcome === 'authorizing' ? 'authorizing' : undefined);
      void reload();
    },
    [reload, setStatus],
  );

  const disconnect = useCallback(
    async (entry: CatalogEntry) => {
      try {
        await disconnectConnector(entry.id);
      } catch (error) {
        console.error('[McpDirectory] disconnect failed:', error);
        return;
      }
      void reload();
    },
    [reload],
  );

  return { entries, loading, statuses, reload, connect, setClient, disconnect };
}
