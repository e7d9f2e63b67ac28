import { useCallback, useEffect, useRef, useState } from 'react';
import { usePoll } from '../../ui/usePoll';
import { DATA_FETCH_LIMIT_MS, fetchSource, okJson } from './data-source';

/** The interval when the spec gives none, or something that is not a number. */
export const DEFAULT_REFRESH_MS = 5_000;
/**
 * A shorter interval would flood the agent (each call retried up to ten
 * times by the shell's forward), so a faster refresh is raised to this.
 */
export const MIN_REFRESH_MS = 1_000;
/**
 * The poll's own deadline of a round, past the fetch's: the fetch gives up
 * first, with its own message; this only bounds a round that hangs elsewhere.
 */
const ROUND_DEADLINE_MS = DATA_FETCH_LIMIT_MS + 1_000;

/** The refresh interval of a spec's `refreshMs` in ms; 0 when the timer is off. */
export function refreshInterval(value: unknown): number {
  const ms = typeof value === 'number' && Number.isFinite(value) ? value : DEFAULT_REFRESH_MS;
  return ms <= 0 ? 0 : Math.max(ms, MIN_REFRESH_MS);
}

export interface DataSourceState {
  data: unknown;
  /** The last attempt's failure, or null after a good answer. */
  error: string | null;
  /** True until the first attempt ends. */
  loading: boolean;
  /** When the last good answer came (ms since 1970), or null before one. */
  answeredAt: number | null;
}

const INITIAL: DataSourceState = { data: undefined, error: null, loading: true, answeredAt: null };

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * The data of `source`, fetched at once and then every `intervalMs` (never
 * when 0), one fetch at a time; nothing is fetched for an empty source. A
 * change of either starts afresh; an answer of a source no longer shown is
 * dropped.
 */
export function useDataSource(source: string, intervalMs: number): DataSourceState {
  const [state, setState] = useState<DataSourceState>(INITIAL);
  const current = useRef('');
  const key = `${intervalMs} ${source}`;
  useEffect(() => {
    current.current = key;
    return () => {
      current.current = '';
    };
  }, [key]);

  const attempt = useCallback(
    async (signal?: AbortSignal) => {
      const mine = key;
      const live = () => current.current === mine;
      try {
        const data = await fetchSource(source, okJson, signal);
        if (live()) setState({ data, error: null, loading: false, answeredAt: Date.now() });
      } catch (error) {
        if (live()) setState((last) => ({ ...last, error: messageOf(error), loading: false }));
      }
    },
    [key, source],
  );

  usePoll({
    // Naming the source restarts the poll when it changes.
    what: `the data source ${source}`,
    enabled: source !== '' && intervalMs > 0,
    intervalMs: Math.max(intervalMs, MIN_REFRESH_MS),
    deadlineMs: ROUND_DEADLINE_MS,
    whileRunning: 'skip',
    immediate: true,
    run: attempt,
  });

  // With the timer off, one fetch when shown.
  useEffect(() => {
    if (source === '' || intervalMs > 0) return;
    void attempt();
  }, [attempt, source, intervalMs]);

  return state;
}
