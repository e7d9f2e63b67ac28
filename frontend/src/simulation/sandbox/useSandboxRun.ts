import { useEffect, useRef, useState, type RefObject } from 'react';
import { withTimeLimit } from '../../lib/time-limit';
import { reportSimError } from '../sim-errors';
import { SANDBOX_READY_LIMIT_MS, SIM_LIBRARY_LOAD_LIMIT_MS } from '../sim-limits';
import type {
  FrameLibraryName,
  FrameMessage,
  FrameProgramName,
  FrameStatus,
  TickChange,
  TickEntity,
} from './frame-protocol';
import { SandboxFrame } from './sandbox-frame';

export interface SandboxRunOptions {
  program: FrameProgramName;
  /** Loads the library's script from its own chunk; none for a program that draws without. */
  library?: { name: FrameLibraryName; load: () => Promise<string> };
  /** The run's input; each new object begins a new run, null leaves the area empty. */
  input: object | null;
  paused: boolean;
  /** The host's message for each status of a run. */
  messages: Readonly<Record<FrameStatus | 'load-failed', string>>;
  /** What a report of a frame that did not answer begins with ("p5 init error"). */
  failureReport: string;
  /** Receives each tick's changes of the current run (tick code only). */
  onChanges?: (changes: TickChange[]) => void;
}

export interface SandboxRunState {
  /** The element the frame is put in. */
  hostRef: RefObject<HTMLDivElement | null>;
  /** The message to show over the area, if any. */
  message: string | null;
  /** Whether the current run has drawn its first frame. */
  drawn: boolean;
  /**
   * Sends the current run one tick: false while no run has started in the frame (or the
   * message could not be sent), so the caller waits for the next frame.
   */
  tick: (t: number, dt: number, entities: TickEntity[]) => boolean;
}

interface Run {
  id: number;
  input: object;
  cancelled: boolean;
  answered: boolean;
  failed: boolean;
}

let runs = 0;

// Read through functions: a run is answered or cancelled by other callbacks, out of this flow.
const isWaiting = (run: Run) => !run.answered;
const isCancelled = (run: Run) => run.cancelled;

/**
 * Runs a drawing host's program in a sandbox frame of its own: the library is loaded from its
 * chunk (within SIM_LIBRARY_LOAD_LIMIT_MS), the frame made on the first run and kept for the
 * next ones, and each run started there; a frame that does not answer within
 * SANDBOX_READY_LIMIT_MS shows the "failed" message and is reported once. Every step after a
 * wait checks that its run is still the current one, so a late answer never draws into a
 * replaced or removed host.
 */
export function useSandboxRun({
  program,
  library,
  input,
  paused,
  messages,
  failureReport,
  onChanges,
}: SandboxRunOptions): SandboxRunState {
  const hostRef = useRef<HTMLDivElement | null>(null);
  const frameRef = useRef<SandboxFrame | null>(null);
  const runRef = useRef<Run | null>(null);
  const pausedRef = useRef(paused);
  const onChangesRef = useRef(onChanges);
  useEffect(() => {
    onChangesRef.current = onChanges;
  }, [onChanges]);
  const [shown, setShown] = useState<{ input: object; text: string } | null>(null);
  const [drawnInput, setDrawnInput] = useState<object | null>(null);

  useEffect(() => {
    pausedRef.current = paused;
    frameRef.current?.send({ type: 'pause', paused });
  }, [paused]);

  useEffect(
    () => () => {
      frameRef.current?.dispose();
      frameRef.current = null;
    },
    [],
  );

  useEffect(() => {
    if (!input) {
      return undefined;
    }
    const run: Run = { id: ++runs, input, cancelled: false, answered: false, failed: false };
    runRef.current = run;
    const show = (text: string) => {
      if (!run.cancelled) {
        setShown({ input, text });
      }
    };
    const fail = (why: string) => {
      if (run.cancelled || run.failed) {
        return;
      }
      run.failed = true;
      show(messages.failed);
      reportSimError(`${failureReport}: ${why}`);
    };
    const receive = (message: Exclude<FrameMessage, { type: 'media' }>) => {
      const current = runRef.current;
      if (message.type === 'ready' || message.run !== current?.id || current.cancelled) {
        return;
      }
      switch (message.type) {
        case 'started':
          current.answered = true;
          break;
        case 'status':
          setShown({ input: current.input, text: messages[message.status] });
          break;
        case 'report':
          reportSimError(message.text);
          break;
        case 'drawn':
          setDrawnInput(current.input);
          break;
        case 'changes':
          onChangesRef.current?.(message.changes);
          break;
      }
    };
    let answerTimer: ReturnType<typeof setTimeout> | undefined;

    void (async () => {
      let source = '';
      try {
        if (library) {
          source = await withTimeLimit(
            `the ${library.name} library`,
            SIM_LIBRARY_LOAD_LIMIT_MS,
            () => library.load(),
          );
        }
      } catch (error) {
        console.error(`[${program}] the library failed to load:`, error);
        show(messages['load-failed']);
        return;
      }
      const host = hostRef.current;
      if (run.cancelled || !host) {
        return;
      }
      frameRef.current ??= new SandboxFrame(host, (message) => {
        receive(message);
      });
      const frame = frameRef.current;
      try {
        await frame.whenReady();
      } catch (error) {
        if (frameRef.current === frame) {
          // A frame that never started is no use to the next run either.
          frame.dispose();
          frameRef.current = null;
        }
        fail(error instanceof Error ? error.message : String(error));
        return;
      }
      if (isCancelled(run)) {
        return;
      }
      const sent =
        (!library || frame.loadLibrary(library.name, source)) &&
        frame.send({ type: 'run', run: run.id, program, input, paused: pausedRef.current });
      if (!sent) {
        fail('the run could not be handed to the frame');
        return;
      }
      answerTimer = setTimeout(() => {
        if (isWaiting(run)) {
          fail(`the frame did not answer within ${SANDBOX_READY_LIMIT_MS} ms`);
        }
      }, SANDBOX_READY_LIMIT_MS);
    })();

    return () => {
      run.cancelled = true;
      clearTimeout(answerTimer);
      frameRef.current?.send({ type: 'stop', run: run.id });
    };
    // The messages and the loader are the host's constants.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [input]);

  const [tick] = useState(() => (t: number, dt: number, entities: TickEntity[]) => {
    const run = runRef.current;
    const frame = frameRef.current;
    if (!run?.answered || run.cancelled || !frame) return false;
    return frame.send({ type: 'tick', run: run.id, t, dt, entities });
  });

  return {
    hostRef,
    message: input && shown?.input === input ? shown.text : null,
    drawn: input !== null && drawnInput === input,
    tick,
  };
}
