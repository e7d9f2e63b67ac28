import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type Dispatch,
  type SetStateAction,
} from 'react';
import { getStateClient } from '../../../../platform/state-client';
import type { RunStatus, WorkflowGraph } from '../model';
import { readRunEvent } from '../run-events';
import { interruptRun, runGraph } from '../workflow-api';
import type { CanvasNode } from './canvas-graph';

type Show = (text: string, error?: boolean) => void;

function withStatus(nodes: CanvasNode[], nodeId: string | null, status?: RunStatus): CanvasNode[] {
  const next = nodes.map((node) =>
    (nodeId !== null && node.id !== nodeId) || node.data.status === status
      ? node
      : { ...node, data: { ...node.data, status } },
  );
  return next.some((node, i) => node !== nodes[i]) ? next : nodes;
}

/**
 * Run and Stop of the canvas, and the run's events on its nodes. Until this editor has started
 * a run, events of any run apply; once the agent named the run, only that run's.
 */
export function useCanvasRun(setNodes: Dispatch<SetStateAction<CanvasNode[]>>, show: Show) {
  const [running, setRunning] = useState(false);
  const runId = useRef<string | null>(null);
  // Runs whose end arrived before the agent's reply named them: a short run can finish before
  // its own reply is read, and must not be shown as running after that.
  const endedEarly = useRef(new Set<string>());

  useEffect(
    () =>
      getStateClient().onEvent((event) => {
        const run = readRunEvent(event);
        if (!run || (runId.current !== null && run.runId !== runId.current)) return;
        switch (run.kind) {
          case 'status':
            setNodes((nodes) => withStatus(nodes, run.nodeId, run.status));
            break;
          case 'completed':
            if (runId.current === null) endedEarly.current.add(run.runId);
            setRunning(false);
            if (run.success === true) show('Run finished ✓');
            else show('Run finished with errors', true);
            break;
          case 'error':
            if (runId.current === null) endedEarly.current.add(run.runId);
            setRunning(false);
            show('Run errored', true);
            break;
          default:
            break;
        }
      }),
    [setNodes, show],
  );

  /** Starts a run of `graph` as it stands; nothing is saved. */
  const run = useCallback(
    async (graph: WorkflowGraph) => {
      setNodes((nodes) => withStatus(nodes, null, undefined));
      // Until the reply names the new run, events of any run apply (and may end it early).
      runId.current = null;
      try {
        const outcome = await runGraph(graph);
        if (outcome.ok) {
          runId.current = outcome.id;
          const ended = endedEarly.current.has(outcome.id);
          endedEarly.current.clear();
          if (ended) return;
          setRunning(true);
          show('Running…');
        } else {
          show(outcome.error ?? 'Invalid workflow', true);
        }
      } catch {
        show('Run failed (agent offline?)', true);
      }
    },
    [setNodes, show],
  );

  /** Ends following the run at once; the agent is asked to interrupt it (a failure is ignored). */
  const stop = useCallback(() => {
    setRunning(false);
    if (runId.current !== null) void interruptRun(runId.current);
  }, []);

  return { running, run, stop };
}
