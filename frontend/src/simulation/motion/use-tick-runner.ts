import { useEffect, useMemo, useRef } from 'react';
import type { Object3D } from 'three';
import { useSandboxRun, type SandboxRunState } from '../sandbox/useSandboxRun';
import { TickRunner } from './tick-runner';

const MESSAGES = {
  syntax: 'tick code has a syntax error',
  failed: 'tick code failed to run',
  'no-library': 'tick code failed to run',
  'load-failed': 'tick code failed to run',
} as const;

export interface TickRun {
  /** The mover while there is tick code, else null. */
  runner: TickRunner | null;
  /** The sandbox run; its host element must be in the page for the code to run. */
  run: SandboxRunState;
  /** The run's host element, as `run` holds it. */
  hostRef: SandboxRunState['hostRef'];
}

/**
 * Tick code for a scene's objects registry: a runner whose clock starts when the code appears,
 * and a sandbox frame that runs the code. Each new text is compiled once in a new run with an
 * empty state; the runner follows that run from its first tick.
 */
export function useTickRunner(
  code: string | undefined,
  objects: ReadonlyMap<string, Object3D>,
  paused: boolean,
): TickRun {
  const present = code !== undefined && code !== '';
  const runner = useMemo(() => (present ? new TickRunner(objects) : null), [present, objects]);
  const input = useMemo(() => (present ? { code } : null), [present, code]);
  const current = useRef<TickRunner | null>(null);
  const run = useSandboxRun({
    program: 'tick',
    input,
    paused,
    messages: MESSAGES,
    failureReport: 'sim/tick error',
    onChanges: (changes) => current.current?.receive(changes),
  });
  useEffect(() => {
    current.current = runner;
    runner?.connect(input ? run.tick : null);
  }, [runner, input, run.tick]);
  return { runner, run, hostRef: run.hostRef };
}
