import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { fetchAgentRecords, isExternal, type AgentRecord } from './agent-records';
import type { PluginRecords } from './tab-props';

/**
 * The non-external records of GET /api/agents, asked for on mount and again
 * on `reload`; the loading flag clears when the first request settles. A
 * failed request is logged and leaves the records as they were; when two
 * overlap, the last to answer wins.
 */
export function usePluginRecords(): PluginRecords {
  const [records, setRecords] = useState<readonly AgentRecord[]>([]);
  const [loading, setLoading] = useState(true);
  const live = useRef(true);

  const reload = useCallback(() => {
    fetchAgentRecords()
      .then((all) => {
        if (live.current) setRecords(all.filter((record) => !isExternal(record)));
      })
      .catch((error: unknown) => {
        console.error('Error fetching agents:', error);
      })
      .finally(() => {
        if (live.current) setLoading(false);
      });
  }, []);

  useEffect(() => {
    live.current = true;
    reload();
    return () => {
      live.current = false;
    };
  }, [reload]);

  return useMemo(() => ({ records, loading, reload }), [records, loading, reload]);
}
