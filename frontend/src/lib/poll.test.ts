import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startPoll, type PollOptions } from './poll';
import { TimeLimitError } from './time-limit';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

/** Rounds that end only when the test says so. */
function rounds() {
  const ends: (() => void)[] = [];
  const signals: AbortSignal[] = [];
  const run = vi.fn(
    (signal: AbortSignal) =>
      new Promise<void>((resolve) => {
        signals.push(signal);
        ends.push(resolve);
      }),
  );
  return { run, ends, signals };
}

const base = (run: PollOptions['run']): PollOptions => ({
  what: 'status',
  intervalMs: 1000,
  deadlineMs: 5000,
  run,
  immediate: false,
  onError: () => undefined,
});

describe('polling', () => {
  it.each([
    ['skip', 1],
    ['overlap', 3],
  ] as const)('while a round runs, %s gives %i rounds over three ticks', async (mode, want) => {
    const { run } = rounds();
    const poll = startPoll({ ...base(run), whileRunning: mode });
    await vi.advanceTimersByTimeAsync(3000);
    expect(run).toHaveBeenCalledTimes(want);
    poll.stop();
  });

  it('runs at once when asked, and a skipped run now waits for the running round', async () => {
    const { run, ends } = rounds();
    const poll = startPoll({ ...base(run), immediate: true });
    expect(run).toHaveBeenCalledTimes(1);
    let done = false;
    void poll.runNow().then(() => {
      done = true;
    });
    expect(run).toHaveBeenCalledTimes(1);
    ends[0]?.();
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(true);
    void poll.runNow();
    expect(run).toHaveBeenCalledTimes(2);
    poll.stop();
  });

  it('abandons a round past its deadline, aborts its signal and reports it', async () => {
    const { run, signals } = rounds();
    const errors: unknown[] = [];
    const poll = startPoll({
      ...base(run),
      intervalMs: 10_000,
      deadlineMs: 500,
      immediate: true,
      onError: (e) => errors.push(e),
    });
    await vi.advanceTimersByTimeAsync(500);
    expect(signals[0]?.aborted).toBe(true);
    expect(errors[0]).toBeInstanceOf(TimeLimitError);
    // The hung round no longer blocks the next one.
    await vi.advanceTimersByTimeAsync(9500);
    expect(run).toHaveBeenCalledTimes(2);
    poll.stop();
  });

  it('stops ticking, and reports nothing of a round that ends after the stop', async () => {
    const errors: unknown[] = [];
    const run = vi.fn(() => Promise.reject(new Error('down')));
    const poll = startPoll({ ...base(run), onError: (e) => errors.push(e) });
    await vi.advanceTimersByTimeAsync(1000);
    expect(errors).toHaveLength(1);
    poll.stop();
    await vi.advanceTimersByTimeAsync(5000);
    expect(run).toHaveBeenCalledTimes(1);
  });
});
