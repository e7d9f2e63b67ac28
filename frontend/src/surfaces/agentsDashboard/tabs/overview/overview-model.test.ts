import { describe, expect, it } from 'vitest';
import {
  barPercent,
  overviewCounts,
  percentText,
  readMetrics,
  readRunLists,
  recentRunText,
} from './overview-model';

describe('the system overview', () => {
  it('counts running, awaiting, completed and failed runs; other successes count in neither', () => {
    const lists = readRunLists({
      active: [
        { status: 'running' },
        { status: 'paused' },
        { status: 'waiting_for_user' },
        { status: 'running' },
        { status: 'queued' },
        'not a run',
      ],
      history: [
        { success: true },
        { success: false },
        { success: null },
        { success: 'true' },
        { success: true },
      ],
    });
    expect(overviewCounts(lists)).toEqual({ running: 2, awaiting: 2, completed: 2, failed: 1 });
  });

  it.each([
    [{}, 0, 0],
    [{ active: 'x', history: { a: 1 } }, 0, 0],
    [{ active: [{}], history: [null, 3, {}] }, 1, 1],
  ])('reads %j as %i active and %i past runs, throwing nothing', (body, active, history) => {
    const lists = readRunLists(body);
    expect([lists.active.length, lists.history.length]).toEqual([active, history]);
  });

  it('writes usage with one decimal and keeps bars inside their track', () => {
    expect(readMetrics({ cpu_percent: 12.5, memory_percent: '40' })).toEqual({
      cpuPercent: 12.5,
      memoryPercent: null,
    });
    expect(percentText(12.5)).toBe('12.5%');
    expect(percentText(null)).toBe('0.0%');
    expect([barPercent(140), barPercent(-3), barPercent(null), barPercent(37.2)]).toEqual([
      100, 0, 0, 37.2,
    ]);
  });

  it('says what a recent run did and how long it took', () => {
    const history = readRunLists({
      history: [
        { workflow_id: 'wf_1', success: true, completed_steps: 3, duration_ms: 1250 },
        { completed_steps: 'many', duration_ms: 'long' },
      ],
    }).history;
    const [run, bare] = history;
    if (!run || !bare) throw new Error('two runs read');
    expect(recentRunText(run)).toBe('3 steps • 1.25s');
    expect(bare.workflowId).toBeNull();
    expect(recentRunText(bare)).toBe('0 steps • 0.00s');
  });
});
