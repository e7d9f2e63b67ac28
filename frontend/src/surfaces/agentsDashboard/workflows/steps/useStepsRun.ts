import { useCallback, useEffect, useRef, useState } from 'react';
import { getStateClient } from '../../../../platform/state-client';
import { fromStepChain, type RunStatus, type StepChain } from '../model';
import { readRunEvent } from '../run-events';
import { interruptRun, runGraph } from '../workflow-api';
import { STEPS_REQUEST_LIMIT_MS, answerGate } from './steps-api';
import { testRunError } from './steps-logic';

type Show = (text: string, error?: boolean) => void;

export interface Gate {
  stepId: string;
  prompt: string;
}

/**
 * The test run of the steps editor: its id, each step's status and the open approval gate.
 * Events count only once the agent has named this editor's run, and only that run's.
 */
export function useStepsRun(show: Show) {
  const [runId, setRunId] = useState<string | null>(null);
  const [statuses, setStatuses] = useState<ReadonlyMap<string, RunStatus>>(new Map());
  const [gate, setGate] = useState<Gate | null>(null);
  const current = useRef<string | null>(null);

  const end = useCallback(() => {
    current.current = null;
    setRunId(null);
    setGate(null);
  }, []);

  useEffect(
    () =>
      getStateClient().onEvent((event) => {
        const run = readRunEvent(event);
        if (!run || current.current === null || run.runId !== current.current) return;
        switch (run.kind) {
          case 'status':
            setStatuses((old) => new Map(old).set(run.nodeId, run.status));
            if (run.status !== 'waiting_for_user') {
              setGate((open) => (open?.stepId === run.nodeId ? null : open));
            }
            break;
          case 'gate':
            setGate({ stepId: run.stepId, prompt: run.prompt });
            break;
          case 'completed':
            end();
            if (run.success !== false) show('Run finished ✓');
            else show('Run failed — check the red step.', true);
            break;
          case 'error':
            end();
            show('Run failed — check the red step.', true);
            break;
          default:
            break;
        }
      }),
    [end, show],
  );

  /** Starts a test run of the chain as it stands (nothing is saved). */
  const start = useCallback(
    async (graphId: string | null, name: string, chain: StepChain) => {
      const blocked = testRunError(chain);
      if (blocked) {
        show(blocked, true);
        return;
      }
      setStatuses(new Map());
      setGate(null);
      try {
        const outcome = await runGraph(
          fromStepChain(graphId ?? '', name, chain),
          STEPS_REQUEST_LIMIT_MS,
        );
        if (!outcome.ok) throw new Error('refused');
        current.current = outcome.id;
        setRunId(outcome.id);
      } catch {
        show("Couldn't start the run.", true);
      }
    },
    [show],
  );

  const stop = useCallback(() => {
    const id = current.current;
    end();
    if (id !== null) void interruptRun(id, STEPS_REQUEST_LIMIT_MS);
  }, [end]);

  /** Approves or rejects the open gate; it closes at once. */
  const answer = useCallback(
    (approved: boolean) => {
      const id = current.current;
      if (!gate || id === null) return;
      setGate(null);
      void answerGate(id, gate.stepId, approved);
    },
    [gate],
  );

  return { runId, statuses, gate, start, stop, answer };
}
