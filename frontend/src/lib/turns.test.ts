import { describe, expect, it } from 'vitest';
import { createTurns } from './turns';

describe('createTurns', () => {
  it('never runs more than its limit at once, keeps the order and survives failures', async () => {
    const inTurn = createTurns(3);
    let running = 0;
    let most = 0;
    const started: number[] = [];
    const jobs = Array.from({ length: 20 }, (_, i) =>
      inTurn(async () => {
        started.push(i);
        running += 1;
        most = Math.max(most, running);
        await new Promise((r) => setTimeout(r, i % 4));
        running -= 1;
        if (i % 5 === 0) throw new Error(`job ${String(i)}`);
        return i;
      }).catch((e: unknown) => (e as Error).message),
    );
    // One called after the others, when every slot is taken, runs last.
    const late = inTurn(() => Promise.resolve('late'));
    const results = await Promise.all([...jobs, late]);
    expect(most).toBe(3);
    expect(started).toEqual(Array.from({ length: 20 }, (_, i) => i));
    expect(results[5]).toBe('job 5');
    expect(results[6]).toBe(6);
    expect(results[20]).toBe('late');
    expect(started).toHaveLength(20);
  });
});
