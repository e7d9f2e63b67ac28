import { useCallback, useEffect, useLayoutEffect, useRef } from 'react';
import { startPoll, type PollOptions } from '../lib/poll';

export interface UsePollOptions extends PollOptions {
  /** Polls only while this holds; turning it on starts afresh (with a round when `immediate`). */
  enabled?: boolean;
}

/**
 * Polls while the component is mounted and `enabled` holds; returns `runNow`.
 * The latest `run` and `onError` are used without restarting the timer.
 */
export function usePoll({
  enabled = true,
  run,
  onError,
  what,
  intervalMs,
  deadlineMs,
  whileRunning,
  immediate,
}: UsePollOptions): () => Promise<void> {
  const latest = useRef({ run, onError });
  useLayoutEffect(() => {
    latest.current = { run, onError };
  });
  const poll = useRef<{ runNow: () => Promise<void> } | null>(null);

  useEffect(() => {
    if (!enabled) return;
    const started = startPoll({
      what,
      intervalMs,
      deadlineMs,
      whileRunning,
      immediate,
      run: (signal) => latest.current.run(signal),
      onError: (error) => {
        const handle = latest.current.onError;
        if (handle) handle(error);
        else console.error(`[poll] ${what} failed:`, error);
      },
    });
    poll.current = started;
    return () => {
      started.stop();
      if (poll.current === started) poll.current = null;
    };
  }, [enabled, what, intervalMs, deadlineMs, whileRunning, immediate]);

  return useCallback(() => poll.current?.runNow() ?? Promise.resolve(), []);
}
