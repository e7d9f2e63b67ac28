import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { GeneratedContent } from '../../renderer/GeneratedContent';
import { DataValue } from './DataValue';
import { refusedAgentPath, sourceUrl } from './data-source';
import { refreshInterval } from './useDataSource';
import './register';

// The real address rule stays; only the request is faked.
vi.mock('../../platform/api-fetch', async (importOriginal) => {
  const actual: Record<string, unknown> = await importOriginal();
  return { ...actual, apiFetch: vi.fn() };
});
const fetchMock = vi.mocked(apiFetch);

beforeEach(() => {
  fetchMock.mockReset();
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('data sources', () => {
  it.each<[unknown, number]>([
    [undefined, 5000],
    ['3000', 5000],
    [null, 5000],
    [0, 0],
    [-5, 0],
    [1, 1000],
    [2500, 2500],
  ])('refreshMs %j runs every %d ms (0: once)', (value, interval) => {
    expect(refreshInterval(value)).toBe(interval);
  });

  it.each<[string, string | null]>([
    ['/api/settings', '/api/settings'],
    ['/api/settings?key=x', '/api/settings'],
    ['/api/settings/', '/api/settings'],
    ['/api//settings', '/api/settings'],
    ['/api/%73ettings', '/api/settings'],
    ['/api/x/../settings', '/api/settings'],
    [`${baseUrl}/api/settings`, '/api/settings'],
    [`${baseUrl.replace('127.0.0.1', 'localhost')}/api/settings`, '/api/settings'],
    ['/api/health', null],
    ['/api/settings-help', null],
    ['http://127.0.0.1:1/api/settings', null],
  ])('refuses %s: %j', (source, refused) => {
    expect(refusedAgentPath(new URL(sourceUrl(source)))).toBe(refused);
  });

  it.each<[string, unknown, string]>([
    ['metric', { value: 42, unit: '°C' }, '42°C'],
    ['metric', { status: 'ok', uptime: 3 }, 'ok'],
    ['metric', {}, ''],
    ['metric', [1, 2], '[1,2]'],
    ['json', { a: 1 }, '{\n  "a": 1\n}'],
    ['text', { a: 1, b: 'x' }, 'a: 1\nb: x'],
    ['text', ['one', 2], '• one\n• 2'],
    ['text', 'plain', 'plain'],
  ])('shows %s of %j as %j', (display, data, text) => {
    const { container } = render(<DataValue data={data} display={display} />);
    expect(container.textContent).toBe(text);
  });
});

const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status });
const flush = () =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });

describe('DataBoundWidget', () => {
  it('shows HTTP 500 in place of the value until the next good answer, never fetching twice at once', async () => {
    let open = 0;
    let most = 0;
    const replies = [
      json({ value: 1 }),
      json({}, 500),
      new Response('not json'),
      json({ value: 3 }),
    ];
    fetchMock.mockImplementation(async () => {
      open += 1;
      most = Math.max(most, open);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      open -= 1;
      return replies.shift() ?? json({ value: 9 });
    });
    render(
      <GeneratedContent
        data={{ type: 'data_bound', dataSource: '/x', refreshMs: 1, display: 'metric' }}
      />,
    );
    const shown = () => screen.getByTestId('data-bound').textContent;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1600);
    });
    expect(screen.getByTestId('data-metric').textContent).toBe('1');
    expect(shown()).toContain('⟳ 1s');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(2000);
    });
    expect(screen.getByTestId('data-error').textContent).toBe('HTTP 500');
    expect(screen.getByTestId('data-dot').dataset.failed).toBe('true');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(2000);
    });
    expect(screen.getByTestId('data-error').textContent).toMatch(/JSON/);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(2000);
    });
    expect(screen.getByTestId('data-metric').textContent).toBe('3');
    expect(most).toBe(1);
  });

  it('fetches once with refreshMs 0 and shows neither the dot nor the interval', async () => {
    fetchMock.mockResolvedValue(json({ status: 'ok' }));
    render(
      <GeneratedContent
        data={{ type: 'data_bound', dataSource: '/api/health', refreshMs: 0, display: 'metric' }}
      />,
    );
    await flush();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(30_000);
    });
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(screen.getByTestId('data-metric').textContent).toBe('ok');
    expect(screen.queryByTestId('data-dot')).toBeNull();
    expect(screen.getByTestId('data-footer').textContent).toBe('Source: /api/health');
  });

  it('shows the limit error for an answer that never comes, and fetches again at the next tick', async () => {
    fetchMock.mockImplementation(
      (_url, init) =>
        new Promise((_resolve, reject) => {
          init?.signal?.addEventListener('abort', () => {
            reject(init.signal?.reason as Error);
          });
        }),
    );
    render(
      <GeneratedContent data={{ type: 'data_bound', dataSource: '/slow', refreshMs: 5000 }} />,
    );
    await act(async () => {
      await vi.advanceTimersByTimeAsync(10_001);
    });
    expect(screen.getByTestId('data-error').textContent).toBe(
      'The data source took longer than 10000 ms',
    );
    // The ticks at 5 s and 10 s fell inside the hung fetch and were skipped.
    expect(fetchMock).toHaveBeenCalledTimes(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(5_000);
    });
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it('refuses the agent settings without a request', async () => {
    render(
      <GeneratedContent
        data={{ type: 'data_bound', dataSource: '/api/settings', display: 'json' }}
      />,
    );
    await flush();
    expect(screen.getByTestId('data-error').textContent).toBe('Source not allowed: /api/settings');
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
