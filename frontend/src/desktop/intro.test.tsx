import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiFetch } from '../platform/api-fetch';
import { desktopStore, resetDesktop, spawnWidget } from './desktop-store';
import { startFirstRunCheck } from './first-run-check';
import { IntroLayer } from './IntroLayer';
import { loadStartupToasts, scheduleToasts, toastItems, toastOffsets } from './startup-toasts';

vi.mock('../platform/api-fetch', () => ({ apiFetch: vi.fn() }));
vi.mock('./first-run-check', () => ({ startFirstRunCheck: vi.fn() }));

const fetchMock = vi.mocked(apiFetch);
const firstRun = vi.mocked(startFirstRunCheck);

const answer = (body: unknown) => Promise.resolve(new Response(JSON.stringify(body)));

const FIVE_UNREAD = {
  status: 'success',
  history: [
    { id: 'n1', title: 'Build finished', body: 'All 40 checks passed.' },
    { id: 'r1', title: 'Read already', body: 'x', is_read: true },
    { title: '', body: 'From the calendar' },
    { id: 7, title: 'Battery low' },
    { id: 'n4', title: 'Fourth' },
    { id: 'n5', title: 'Fifth', is_read: false },
  ],
};

beforeEach(() => {
  vi.useFakeTimers();
  resetDesktop();
  fetchMock.mockReset();
  firstRun.mockReset();
});

afterEach(() => {
  vi.useRealTimers();
});

describe('start-up toasts', () => {
  it('shows the first three unread records, with fallbacks for title, id and body', () => {
    expect(toastItems(FIVE_UNREAD)).toEqual([
      { id: 'n1', title: 'Build finished', subtitle: 'All 40 checks passed.', height: 140 },
      { id: '2', title: 'Notification', subtitle: 'From the calendar', height: 140 },
      { id: '7', title: 'Battery low', subtitle: null, height: 60 },
    ]);
  });

  it.each([
    ['a failed status', { status: 'error', history: FIVE_UNREAD.history }],
    ['no status', { history: FIVE_UNREAD.history }],
    ['no history', { status: 'success' }],
    ['a history that is no list', { status: 'success', history: { id: 'n1' } }],
    ['no object', ['success']],
  ])('shows nothing for %s', (_case, reply) => {
    expect(toastItems(reply)).toEqual([]);
  });

  it('stacks the toasts upward from the newest, 100 px above the bottom', () => {
    const [a, b, c] = toastItems(FIVE_UNREAD);
    if (!a || !b || !c) throw new Error('three toasts expected');
    expect(toastOffsets([a])).toEqual([100]);
    // Newest (60 px high) at 100; above it 100 + 60 + 16, then + 140 + 16.
    expect(toastOffsets([a, b, c])).toEqual([332, 176, 100]);
  });

  it('times the toasts and the finish from the answer, and cancels them all', () => {
    const shown: string[] = [];
    const finished = vi.fn();
    scheduleToasts(toastItems(FIVE_UNREAD), (t) => shown.push(t.id), finished);
    const steps: [number, string[], boolean][] = [
      [399, [], false],
      [1, ['n1'], false],
      [900, ['n1', '2'], false],
      [900, ['n1', '2', '7'], false],
      [2699, ['n1', '2', '7'], false],
      [1, ['n1', '2', '7'], true],
    ];
    for (const [ms, ids, done] of steps) {
      vi.advanceTimersByTime(ms);
      expect([shown, finished.mock.calls.length > 0]).toEqual([ids, done]);
    }

    const none = vi.fn();
    scheduleToasts([], vi.fn(), none);
    vi.advanceTimersByTime(1_199);
    expect(none).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(none).toHaveBeenCalledOnce();

    const cancelled = vi.fn();
    const cancel = scheduleToasts(toastItems(FIVE_UNREAD), cancelled, cancelled);
    vi.advanceTimersByTime(500);
    cancel();
    vi.advanceTimersByTime(10_000);
    expect(cancelled).toHaveBeenCalledOnce();
  });

  // Inside the application the forward ignores the abort and is retried for seconds: only
  // the timer bounds the wait.
  it('gives up on a request that ignores its abort after 2500 ms', async () => {
    fetchMock.mockImplementation(() => new Promise<Response>(() => undefined));
    let items: unknown;
    void loadStartupToasts().then((got) => (items = got));
    await vi.advanceTimersByTimeAsync(2_499);
    expect(items).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    expect(items).toEqual([]);
    expect(fetchMock).toHaveBeenCalledWith('http://127.0.0.1:8000/api/notifications?limit=15', {
      method: 'GET',
      signal: expect.any(AbortSignal) as AbortSignal,
    });
  });

  it.each([
    ['a transport failure', () => Promise.reject(new TypeError('Failed to fetch'))],
    ['an unreadable body', () => Promise.resolve(new Response('<html>'))],
  ])('shows nothing after %s', async (_case, reply) => {
    fetchMock.mockImplementation(reply);
    await expect(loadStartupToasts()).resolves.toEqual([]);
  });
});

describe('the intro layer', () => {
  const layer = () => document.querySelector<HTMLElement>('[data-testid="intro-layer"]');

  it('catches the pointer, slides away on the finish and ends the intro 1200 ms later', async () => {
    fetchMock.mockImplementation(() => answer({ status: 'error' }));
    expect(desktopStore.get().introActive).toBe(true);
    const hidden = spawnWidget('made during the intro', {});
    render(<IntroLayer />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(layer()?.style.pointerEvents).toBe('auto');

    await act(() => vi.advanceTimersByTimeAsync(1_200));
    expect(layer()?.dataset.phase).toBe('finishing');
    expect(layer()?.style.pointerEvents).toBe('none');
    expect(layer()?.style.transform).toBe('translateX(-150%)');
    expect(desktopStore.get().introActive).toBe(true);

    await act(() => vi.advanceTimersByTimeAsync(1_199));
    expect(firstRun).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(layer()).toBeNull();
    expect(desktopStore.get().introActive).toBe(false);
    expect(firstRun).toHaveBeenCalledOnce();
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(desktopStore.get().workspaces[0]?.widgets.find((w) => w.id === hidden)?.isVisible).toBe(
      true,
    );
    // Once per page: the layer does not come back when the desktop mounts again.
    render(<IntroLayer />);
    expect(layer()).toBeNull();
    expect(fetchMock).toHaveBeenCalledOnce();
  });

  it('calls nothing once the desktop goes during the intro', async () => {
    fetchMock.mockImplementation(() => answer(FIVE_UNREAD));
    const { unmount } = render(<IntroLayer />);
    await act(() => vi.advanceTimersByTimeAsync(1_300));
    expect(document.querySelectorAll('[data-testid="startup-toast"]')).toHaveLength(2);
    unmount();
    await vi.advanceTimersByTimeAsync(20_000);
    expect(desktopStore.get().introActive).toBe(true);
    expect(firstRun).not.toHaveBeenCalled();
  });
});
