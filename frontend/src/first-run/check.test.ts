import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { runDemo } from '../desktop/chat-bar/ask-agent';
import { apiFetch } from '../platform/api-fetch';
import { attachFirstRun, DEMO_DELAY_MS, runFirstRunCheck } from './check';
import { firstRunStore } from './first-run-store';

vi.mock('../platform/api-fetch', () => ({ apiFetch: vi.fn() }));
vi.mock('../desktop/chat-bar/ask-agent', () => ({ runDemo: vi.fn(() => Promise.resolve()) }));

const fetchMock = vi.mocked(apiFetch);
const demo = vi.mocked(runDemo);
const json = (body: unknown, status = 200) =>
  Promise.resolve(new Response(JSON.stringify(body), { status }));

let detach: () => void = () => undefined;

beforeEach(() => {
  vi.useFakeTimers();
  fetchMock.mockReset();
  demo.mockClear();
  detach = attachFirstRun();
});

afterEach(() => {
  detach();
  vi.useRealTimers();
});

const settled = () => vi.advanceTimersByTimeAsync(DEMO_DELAY_MS);

describe('the first-run check', () => {
  it.each<[string, () => Promise<Response>, { wizard: boolean; demo: boolean }]>([
    [
      'not complete: the wizard',
      () => json({ dev: false, complete: false }),
      { wizard: true, demo: false },
    ],
    [
      'complete: nothing',
      () => json({ dev: false, complete: true }),
      { wizard: false, demo: false },
    ],
    [
      'a development agent: the demo, no wizard',
      () => json({ dev: true, complete: false }),
      { wizard: false, demo: true },
    ],
    ['fields missing count as false: the wizard', () => json({}), { wizard: true, demo: false }],
    [
      'fields taken as bools',
      () => json({ dev: 0, complete: 'yes' }),
      { wizard: false, demo: false },
    ],
    // A failure says nothing about the agent: neither "demo" to it nor the wizard.
    [
      'a 500: nothing',
      () => json({ dev: false, complete: false }, 500),
      { wizard: false, demo: false },
    ],
    [
      'a failed request: nothing',
      () => Promise.reject(new TypeError('Failed to fetch')),
      { wizard: false, demo: false },
    ],
    [
      'a reply that is no JSON: nothing',
      () => Promise.resolve(new Response('<html>')),
      { wizard: false, demo: false },
    ],
  ])('%s', async (_case, reply, expected) => {
    fetchMock.mockImplementation(reply);
    runFirstRunCheck();
    await settled();
    expect(fetchMock.mock.calls[0]?.[0]).toMatch(/\/api\/onboarding$/);
    expect(firstRunStore.get().wizard).toBe(expected.wizard);
    expect(demo).toHaveBeenCalledTimes(expected.demo ? 1 : 0);
  });

  it('waits 50 ms before the demo', async () => {
    fetchMock.mockImplementation(() => json({ dev: true }));
    runFirstRunCheck();
    await vi.advanceTimersByTimeAsync(DEMO_DELAY_MS - 1);
    expect(demo).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(demo).toHaveBeenCalledOnce();
  });

  it('asks once per desktop, again for the next one', async () => {
    fetchMock.mockImplementation(() => json({ complete: true }));
    runFirstRunCheck();
    runFirstRunCheck();
    await settled();
    expect(fetchMock).toHaveBeenCalledTimes(1);
    detach();
    detach = attachFirstRun();
    runFirstRunCheck();
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it('drops an answer that arrives after the desktop went', async () => {
    let answer: (r: Response) => void = () => undefined;
    fetchMock.mockImplementation(() => new Promise<Response>((resolve) => (answer = resolve)));
    runFirstRunCheck();
    detach();
    answer(new Response(JSON.stringify({ dev: false, complete: false })));
    await settled();
    expect(firstRunStore.get().wizard).toBe(false);
    // A dev answer after the desktop went sends no demo either, nor one pending at unmount.
    detach = attachFirstRun();
    fetchMock.mockImplementation(() => json({ dev: true }));
    runFirstRunCheck();
    await vi.advanceTimersByTimeAsync(0);
    detach();
    await settled();
    expect(demo).not.toHaveBeenCalled();
  });

  it('checks nothing without a desktop', async () => {
    detach();
    runFirstRunCheck();
    await settled();
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
