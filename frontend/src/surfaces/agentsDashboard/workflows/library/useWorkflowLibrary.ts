import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { getStateClient } from '../../../../platform/state-client';
import { usePoll } from '../../../../ui/usePoll';
import { LIBRARY_REQUEST_LIMIT_MS } from '../library-limits';
import { readRunEvent } from '../run-events';
import { LIST_PATHS, readList, runSavedGraph } from './library-api';
import {
  keepUnchanged,
  readLibrary,
  readRecurring,
  readRuns,
  type ActiveRun,
  type LibraryEntry,
  type PastRun,
  type Recurring,
} from './library-model';
import {
  cardStatuses,
  withStartedRun,
  withStatus,
  type LiveStatuses,
  type NodeStatuses,
} from './run-colours';

/** The library asks for its lists again this often while no editor is open over it. */
export const LIBRARY_POLL_MS = 3_000;
/** After a run ends the agent has stored its outcome by then; the lists are read again. */
export const RUN_END_REFRESH_MS = 400;
/** A round asks three times in turn, each within its own limit. */
const ROUND_LIMIT_MS = 3 * LIBRARY_REQUEST_LIMIT_MS + 1_000;

export interface WorkflowLibrary {
  graphs: readonly LibraryEntry[];
  active: readonly ActiveRun[];
  history: readonly PastRun[];
  recurring: readonly Recurring[];
  /** Run id → its nodes' statuses as the events report them. */
  live: LiveStatuses;
  /** Graph id → the statuses its card draws (recomputed on each refresh). */
  cards: ReadonlyMap<string, NodeStatuses>;
  /** Reads the lists now. */
  refresh: () => Promise<void>;
  /** Starts graph `graphId`; true when the agent named the run (which then colours its card). */
  run: (graphId: string) => Promise<boolean>;
}

/**
 * The library's lists, refreshed on showing and then every 3 s while `paused` does not hold
 * (an editor is open over it), at once when it stops holding, and shortly after a run ends.
 */
export function useWorkflowLibrary(paused: boolean): WorkflowLibrary {
  const [graphs, setGraphs] = useState<readonly LibraryEntry[]>([]);
  const [runs, setRuns] = useState<{ active: ActiveRun[]; history: PastRun[] }>({
    active: [],
    history: [],
  });
  const [recurring, setRecurring] = useState<readonly Recurring[]>([]);
  const [live, setLive] = useState<LiveStatuses>(() => new Map());
  const [started, setStarted] = useState<ReadonlyMap<string, string>>(() => new Map());
  const [cards, setCards] = useState<ReadonlyMap<string, NodeStatuses>>(() => new Map());
  const latest = useRef({ live, started });
  useLayoutEffect(() => {
    latest.current = { live, started };
  });

  const refresh = usePoll({
    what: 'the workflow library',
    intervalMs: LIBRARY_POLL_MS,
    deadlineMs: ROUND_LIMIT_MS,
    // A slow round may still run when the next starts: each list takes the answer that comes
    // last, and the request limit bounds how many rounds can be waiting.
    whileRunning: 'overlap',
    enabled: !paused,
    run: async () => {
      const graphsReply = await readList('the workflows', LIST_PATHS.graphs);
      if (graphsReply) setGraphs((old) => keepUnchanged(old, readLibrary(graphsReply)));
      const runsReply = await readList('the workflow runs', LIST_PATHS.runs);
      if (runsReply) setRuns(readRuns(runsReply));
      const recurringReply = await readList('the recurring automations', LIST_PATHS.recurring);
      if (recurringReply) setRecurring(readRecurring(recurringReply));
      setCards((old) => cardStatuses(latest.current.started, latest.current.live, old));
    },
  });

  useEffect(() => {
    let pending: ReturnType<typeof setTimeout> | null = null;
    const stop = getStateClient().onEvent((event) => {
      if (event.type === 'workflow_completed' || event.type === 'workflow_error') {
        // One refresh for a burst of endings: it reads what all of them left.
        pending ??= setTimeout(() => {
          pending = null;
          void refresh();
        }, RUN_END_REFRESH_MS);
        return;
      }
      const run = readRunEvent(event);
      if (run?.kind === 'status') {
        setLive((old) => withStatus(old, run.runId, run.nodeId, run.status));
      }
    });
    return () => {
      stop();
      if (pending !== null) clearTimeout(pending);
    };
  }, [refresh]);

  const run = useCallback(async (graphId: string) => {
    const runId = await runSavedGraph(graphId);
    if (runId === null) return false;
    setStarted((old) => withStartedRun(old, runId, graphId));
    return true;
  }, []);

  return { graphs, ...runs, recurring, live, cards, refresh, run };
}
