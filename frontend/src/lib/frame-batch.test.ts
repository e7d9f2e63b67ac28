import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFrameBatch } from './frame-batch';

describe('createFrameBatch', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('hands over a frame in order, a full batch at once, a frameless page late, and drops on cancel', () => {
    vi.useFakeTimers({
      toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'setTimeout', 'clearTimeout'],
    });
    const taken: number[][] = [];
    const batch = createFrameBatch<number>((items) => taken.push(items), 3);
    batch.push(1);
    batch.push(2);
    expect(taken).toEqual([]);
    vi.advanceTimersToNextFrame();
    expect(taken).toEqual([[1, 2]]);

    [3, 4, 5].forEach(batch.push);
    expect(taken.at(-1), 'the limit takes it without a frame').toEqual([3, 4, 5]);

    // A page that draws no frames: the timer takes it.
    const noFrames = vi.spyOn(window, 'requestAnimationFrame').mockImplementation(() => 0);
    batch.push(6);
    vi.advanceTimersByTime(249);
    expect(taken).toHaveLength(2);
    vi.advanceTimersByTime(1);
    expect(taken.at(-1)).toEqual([6]);
    noFrames.mockRestore();

    batch.push(7);
    batch.cancel();
    vi.advanceTimersByTime(1000);
    batch.push(8);
    vi.advanceTimersToNextFrame();
    expect(taken.at(-1)).toEqual([8]);
  });
});
