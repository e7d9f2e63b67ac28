import { useCallback, useEffect, useRef, useState } from 'react';
import { runStage, type StageSpec } from './stages';

export interface StageState {
  status: 'pending' | 'done' | 'error';
  data?: unknown;
  error?: string;
}

export interface PipelineRun {
  states: StageState[];
  running: boolean;
  /** The stage running now; -1 when none. */
  current: number;
  /** Starts a run unless one is going on. */
  run: () => void;
}

const pending = (count: number): StageState[] =>
  Array.from({ length: count }, () => ({ status: 'pending' }));

/**
 * The run state of `stages`: a run starts when first shown with at least one
 * stage and on every `run`; each stage's result feeds the next, and the first
 * failure marks its stage and ends the run with the rest pending.
 */
export function usePipelineRun(stages: readonly StageSpec[]): PipelineRun {
  const [states, setStates] = useState<StageState[]>(() => pending(stages.length));
  const [current, setCurrent] = useState(-1);
  const [running, setRunning] = useState(false);
  const busy = useRef(false);
  const latest = useRef(stages);
  useEffect(() => {
    latest.current = stages;
  }, [stages]);

  const run = useCallback(() => {
    if (busy.current) return;
    busy.current = true;
    const chain = latest.current;
    setStates(pending(chain.length));
    setRunning(true);
    void (async () => {
      let previous: unknown = undefined;
      for (const [index, spec] of chain.entries()) {
        setCurrent(index);
        try {
          previous = await runStage(spec, previous);
          const result = previous;
          setStates((now) =>
            now.map((s, i) => (i === index ? { status: 'done', data: result } : s)),
          );
        } catch (error) {
          const message = error instanceof Error ? error.message : String(error);
          setStates((now) =>
            now.map((s, i) => (i === index ? { status: 'error', error: message } : s)),
          );
          break;
        }
      }
      busy.current = false;
      setRunning(false);
      setCurrent(-1);
    })();
  }, []);

  const started = useRef(false);
  useEffect(() => {
    if (started.current || latest.current.length === 0) return;
    started.current = true;
    run();
  }, [run]);

  return { states, running, current, run };
}
