import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { guardRuntime } from './guard-runtime';
import { onSimError, reportSimError } from './sim-errors';

let received: string[];
let stop: () => void;

beforeEach(() => {
  vi.useFakeTimers();
  // Past the repeat window of whatever an earlier test reported last.
  vi.advanceTimersByTime(5_000);
  received = [];
  stop = onSimError((text) => received.push(text));
});

afterEach(() => {
  stop();
  vi.useRealTimers();
});

describe('the simulation error channel', () => {
  it('passes a repeated text once within 2 s and again after, and different texts each time', () => {
    reportSimError('boom');
    vi.advanceTimersByTime(1_999);
    reportSimError('boom');
    expect(received).toEqual(['boom']);
    vi.advanceTimersByTime(1);
    reportSimError('boom');
    reportSimError('other');
    reportSimError('boom');
    expect(received).toEqual(['boom', 'boom', 'other', 'boom']);
  });

  it('cuts texts to 500 characters and ignores empty ones', () => {
    reportSimError('x'.repeat(600));
    reportSimError('');
    reportSimError(null);
    reportSimError(undefined);
    reportSimError({
      toString() {
        throw new Error('no text');
      },
    });
    reportSimError(new Error('as text'));
    expect(received).toEqual(['x'.repeat(500), 'Error: as text']);
  });

  it('swallows a throwing listener and still reaches the others; a removed one hears nothing', () => {
    const stopThrowing = onSimError(() => {
      throw new Error('listener broke');
    });
    const late: string[] = [];
    const stopLate = onSimError((text) => late.push(text));
    expect(() => {
      reportSimError('one');
    }).not.toThrow();
    stopLate();
    reportSimError('two');
    stopThrowing();
    expect(received).toEqual(['one', 'two']);
    expect(late).toEqual(['one']);
  });
});

describe('guardRuntime', () => {
  it('runs failing code three times, logs each, warns and reports once, then never again', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const tick = vi.fn(() => {
      throw new Error('no location');
    });
    const guarded = guardRuntime(tick, 'tick');
    for (let frame = 0; frame < 10; frame++) {
      guarded();
    }
    expect(tick).toHaveBeenCalledTimes(3);
    expect(error.mock.calls.map((c) => c[0] as string)).toEqual([
      '[tick] runtime error (1/3):',
      '[tick] runtime error (2/3):',
      '[tick] runtime error (3/3):',
    ]);
    expect(warn.mock.calls).toEqual([['[tick] disabled after 3 errors.']]);
    expect(received).toEqual(['tick runtime error: no location']);
  });

  it('counts failures in all, not in a row, and passes receiver, arguments and result', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    let calls = 0;
    const receiver = { factor: 2 };
    const guarded = guardRuntime(function (this: { factor: number }, n: number) {
      calls += 1;
      if (calls % 2 === 1) {
        throw new Error(`odd call ${calls}`);
      }
      return n * this.factor;
    });
    const results = Array.from({ length: 8 }, () => guarded.call(receiver, 5));
    expect(results).toEqual([
      undefined,
      10,
      undefined,
      10,
      undefined,
      undefined,
      undefined,
      undefined,
    ]);
    expect(calls).toBe(5);
    expect(received).toEqual(['sim runtime error: odd call 5']);
    expect(guardRuntime(undefined)()).toBeUndefined();
  });
});
