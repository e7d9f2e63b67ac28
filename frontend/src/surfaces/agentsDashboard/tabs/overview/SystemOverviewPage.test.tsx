import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { stubAgent } from '../../../../test-support/agent-stub';
import { OVERVIEW_POLL_MS, SystemOverviewPage } from './SystemOverviewPage';

const values = () =>
  [...document.querySelectorAll('[data-testid="usage-value"]')].map((e) => e.textContent);
const fills = () =>
  [...document.querySelectorAll<HTMLElement>('[data-testid="usage-fill"]')].map(
    (e) => e.style.width,
  );
const counters = () =>
  [...document.querySelectorAll('[data-testid="overview-counter"]')].map((e) => e.textContent);

describe('the Overview tab', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('asks for metrics and runs together every 5 s and keeps the last data when a round fails', async () => {
    vi.useFakeTimers();
    const agent = stubAgent({
      'GET /api/system/metrics': { json: { cpu_percent: 12.5, memory_percent: 140 } },
      'GET /api/workflows': {
        json: {
          active: [{ status: 'running' }, { status: 'paused' }],
          history: [{ workflow_id: 'wf_9', success: true, completed_steps: 3, duration_ms: 1250 }],
        },
      },
    });
    render(<SystemOverviewPage />);
    expect(screen.getByRole('progressbar')).toBeTruthy();
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(agent.calls).toEqual(['GET /api/system/metrics', 'GET /api/workflows']);
    expect(values()).toEqual(['12.5%', '140.0%']);
    expect(fills()).toEqual(['12.5%', '100%']);
    expect(counters()).toEqual([
      'Active Workflows1',
      'Awaiting Interven.1',
      'Completed (Total)1',
      'Failed (Total)0',
    ]);
    expect(screen.getByTestId('recent-run').textContent).toContain('3 steps • 1.25s');

    agent.answer('GET /api/system/metrics', { status: 500 });
    agent.answer('GET /api/workflows', new Error('gone'));
    await act(() => vi.advanceTimersByTimeAsync(OVERVIEW_POLL_MS));
    expect(agent.calls).toHaveLength(4);
    expect(values()).toEqual(['12.5%', '140.0%']);
    expect(screen.getByTestId('recent-run').textContent).toContain('wf_9');

    agent.answer('GET /api/system/metrics', { json: { cpu_percent: 'hot' } });
    agent.answer('GET /api/workflows', { json: { history: 'none' } });
    await act(() => vi.advanceTimersByTimeAsync(OVERVIEW_POLL_MS));
    expect(values()).toEqual(['0.0%', '0.0%']);
    expect(screen.getByText('No recent workflow activity.')).toBeTruthy();
  });
});
