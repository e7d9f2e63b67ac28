import { withTimeLimit } from './time-limit';

export interface PollOptions {
  /** Names the work in logs and in the time-limit error. */
  what: string;
  /** Time between ticks, ms. */
  intervalMs: number;
  /** Each round's deadline, ms: a round still running then is abandoned (its signal aborted). */
  deadlineMs: number;
  /** One round; it should stop its requests when `signal` aborts. */
  run: (signal: AbortSignal) => Promise<void>;
  /**
   * "skip": a tick (or a run now) while a round runs does nothing; "overlap":
   * rounds may run side by side.
   */
  whileRunning?: 'skip' | 'overlap';
  /** Run a round at start as well as on every tick. */
  immediate?: boolean;
  /** A round that failed or ran past its deadline; by default it is logged. */
  onError?: (error: unknown) => void;
}

export interface Poll {
  /** Runs a round now (unless one runs and rounds do not overlap); resolves when it ends. */
  runNow: () => Promise<void>;
  /** Stops the ticks; a running round finishes but its result is ignored. */
  stop: () => void;
}

/** Starts polling: rounds on a fixed interval, each under its deadline, until `stop`. */
export function startPoll({
  what,
  intervalMs,
  deadlineMs,
  run,
  whileRunning = 'skip',
  immediate = true,
  onError = (error) => {
    console.error(`[poll] ${what} failed:`, error);
  },
}: PollOptions): Poll {
  let running: Promise<void> | null = null;
  let stopped = false;
  const round = (): Promise<void> => {
    if (stopped) return Promise.resolve();
    if (running && whileRunning === 'skip') return running;
    const current = withTimeLimit(what, deadlineMs, run)
      .catch((error: unknown) => {
        if (!stopped) onError(error);
      })
      .finally(() => {
        if (running === current) running = null;
      });
    running = current;
    return current;
  };
  const timer = setInterval(() => {
    void round();
  }, intervalMs);
  if (immediate) void round();
  return {
    runNow: round,
    stop: () => {
      stopped = true;
      clearInterval(timer);
    },
  };
}
