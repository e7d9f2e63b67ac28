import { describe, expect, it } from 'vitest';
import {
  MAX_LIVE_RUNS,
  cardStatuses,
  withStartedRun,
  withStatus,
  type LiveStatuses,
} from './run-colours';

describe('the colours of the cards', () => {
  it('takes, per graph, the last run started here that reported; other runs colour nothing', () => {
    let live: LiveStatuses = new Map();
    live = withStatus(live, 'r1', 'a', 'completed');
    live = withStatus(live, 'r3', 'a', 'failed');
    live = withStatus(live, 'elsewhere', 'a', 'running');
    let runs: ReadonlyMap<string, string> = new Map();
    runs = withStartedRun(runs, 'r1', 'g');
    runs = withStartedRun(runs, 'r2', 'g'); // started last, but silent so far
    runs = withStartedRun(runs, 'r3', 'h');
    const first = cardStatuses(runs, live, new Map());
    expect([...first].map(([graph, statuses]) => [graph, [...statuses]])).toEqual([
      ['g', [['a', 'completed']]],
      ['h', [['a', 'failed']]],
    ]);

    live = withStatus(live, 'r2', 'a', 'running');
    const second = cardStatuses(runs, live, first);
    expect(second.get('g')?.get('a')).toBe('running');
    // What did not change stays the same object, so its card is not drawn again.
    expect(second.get('h')).toBe(first.get('h'));
  });

  it('keeps the same map for a repeated status, and a bounded number of runs', () => {
    const live = withStatus(new Map(), 'r', 'a', 'running');
    expect(withStatus(live, 'r', 'a', 'running')).toBe(live);
    let many: LiveStatuses = new Map();
    for (let i = 0; i < MAX_LIVE_RUNS + 5; i += 1)
      many = withStatus(many, `r${String(i)}`, 'a', 'running');
    expect(many.size).toBe(MAX_LIVE_RUNS);
    expect(many.has('r0')).toBe(false);
  });
});
