import { act, fireEvent, render, screen } from '@testing-library/react';
import { MotionGlobalConfig } from 'framer-motion';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { registerChatHandle, resetChatHandle } from '../../desktop/chat-handle';
import { desktopStore, resetDesktop } from '../../desktop/desktop-store';
import { pivotText, pivotToChat } from '../../desktop/notification-pivot';
import { getStateClient } from '../../platform/state-client';
import { stubAgent, type AgentStub } from '../../test-support/agent-stub';
import { createNotificationFeed, MAX_FEED_RECORDS } from './notification-feed';
import { NotificationToasts } from './NotificationToasts';
import type { NotificationRecord } from './records';
import { createToastSet } from './toast-set';

MotionGlobalConfig.skipAnimations = true;

const START_MS = 1_800_000_000_000;
const NOW = START_MS / 1000;

let agent: AgentStub;

beforeEach(() => {
  vi.useFakeTimers({ now: START_MS });
  agent = stubAgent();
  resetDesktop();
  resetChatHandle();
});

afterEach(() => {
  vi.useRealTimers();
});

const record = (id: string | number, fields: Partial<NotificationRecord> = {}) => ({
  id,
  title: `Title ${String(id)}`,
  body: `Body ${String(id)}`,
  timestamp: NOW,
  is_read: false,
  ...fields,
});

const arrive = (...records: object[]) => {
  act(() => {
    for (const payload of records) {
      getStateClient().dispatchLocalEvent({ type: 'new_notification', payload });
    }
  });
};

// Toasts are drawn once a frame: what arrived shows after the next one.
const FRAME_MS = 16;

const pass = async (ms: number) => {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
};

const toastTitles = () =>
  screen.queryAllByTestId('notification-toast').map((t) => t.textContent.split('Body')[0]);

async function mountToasts(history: object[] = []) {
  agent.answer('GET /api/notifications?limit=50', { json: { status: 'success', history } });
  const onPivot = vi.fn<(r: NotificationRecord) => void>();
  render(<NotificationToasts onPivot={onPivot} />);
  await pass(FRAME_MS);
  return onPivot;
}

describe('notification toasts', () => {
  it('never shows a record older than the start, loaded or live', async () => {
    await mountToasts([record('old-loaded', { timestamp: NOW - 60 })]);
    arrive(record('old-live', { timestamp: NOW - 1 }), record('new'));
    await pass(FRAME_MS);
    expect(toastTitles()).toEqual(['Title new']);
  });

  it('dismisses a normal toast after 5 s and marks it read; the cross does it at once', async () => {
    await mountToasts();
    arrive(record('n1'), record('n2', { priority: 'critical' }));
    await pass(4_900);
    expect(toastTitles()).toEqual(['Title n2', 'Title n1']);
    expect(agent.calls).not.toContain('POST /api/notifications/n1/read');
    await pass(400);
    expect(toastTitles()).toEqual(['Title n2']);
    expect(agent.calls).toContain('POST /api/notifications/n1/read');
    fireEvent.click(screen.getByTestId('toast-dismiss'));
    await pass(300);
    expect(toastTitles()).toEqual([]);
    expect(agent.calls).toContain('POST /api/notifications/n2/read');
  });

  it.each([
    ['critical', { priority: 'critical' }],
    ['with actions', { action_data: { intervention_options: ['Approve'] } }],
  ])('keeps a %s toast until dismissed', async (_name, fields) => {
    await mountToasts();
    arrive(record('stays', fields));
    await pass(6_000);
    expect(toastTitles()).toEqual(['Title stays']);
  });

  it('shows five of six at once, the sixth when one leaves; a repeated id adds nothing', async () => {
    await mountToasts();
    const six = [1, 2, 3, 4, 5, 6].map((n) => record(n, { priority: 'critical' }));
    arrive(...six);
    arrive(record(6, { title: 'Again' }));
    await pass(FRAME_MS);
    // Newest first: the sixth to arrive leads the list, the first waits.
    expect(toastTitles()).toEqual(['Title 6', 'Title 5', 'Title 4', 'Title 3', 'Title 2']);
    const [newest] = screen.getAllByTestId('toast-dismiss');
    if (newest) fireEvent.click(newest);
    await pass(300);
    expect(toastTitles()).toEqual(['Title 5', 'Title 4', 'Title 3', 'Title 2', 'Title 1']);
  });

  it('pivots on the text and on an action, with the chosen action appended', async () => {
    const onPivot = await mountToasts();
    arrive(record('p', { title: 'Build', body: 'Failed', priority: 'critical' }));
    arrive(
      record('q', {
        title: 'Deploy',
        body: 'Ready',
        action_data: { intervention_options: ['Approve', 'Deny'] },
      }),
    );
    await pass(FRAME_MS);
    fireEvent.click(screen.getByText('Failed'));
    fireEvent.click(screen.getByRole('button', { name: 'Approve' }));
    await pass(300);
    expect(onPivot.mock.calls.map(([r]) => [r.id, r.body])).toEqual([
      ['p', 'Failed'],
      ['q', 'Ready\n\nI chose the action: "Approve". Please do it.'],
    ]);
    expect(toastTitles()).toEqual([]);
    const [, [chosen] = []] = onPivot.mock.calls;
    expect(chosen && pivotText(chosen)).toBe(
      'Regarding notification "Deploy": Ready\n\nI chose the action: "Approve". Please do it.\nWhat should I do?',
    );
  });
});

describe('the chat pivot', () => {
  it('opens the chat and submits the question 300 ms later', async () => {
    const submitQuery = vi.fn();
    registerChatHandle({ submitQuery, addAssistantMessage: vi.fn() });
    pivotToChat(record('x', { title: 'Mail', body: 'From Ann' }));
    expect(desktopStore.get().overlays.revedEvev).toBe(true);
    await pass(299);
    expect(submitQuery).not.toHaveBeenCalled();
    await pass(1);
    expect(submitQuery).toHaveBeenCalledWith(
      'Regarding notification "Mail": From Ann\nWhat should I do?',
    );
  });
});

describe('notification feed', () => {
  it('sends an id with "/" and "?" as one path segment', async () => {
    const feed = createNotificationFeed();
    await feed.markAsRead('a/b?c');
    expect(agent.calls).toEqual(['POST /api/notifications/a%2Fb%3Fc/read']);
  });

  it.each([
    ['markAsRead', 'POST /api/notifications/1/read', 'Failed to mark notification as read'],
    ['markAllAsRead', 'POST /api/notifications/read_all', 'Failed to mark all as read'],
    ['clearAll', 'POST /api/notifications/clear_all', 'Failed to clear all notifications'],
  ] as const)('%s answered 500 changes nothing and logs', async (operation, route, line) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    agent.answer('GET /api/notifications?limit=50', {
      json: { status: 'success', history: [record(1), record(2)] },
    });
    agent.answer(route, { status: 500, json: { status: 'error' } });
    const feed = createNotificationFeed();
    await feed.load();
    const before = feed.records.get();
    await (operation === 'markAsRead' ? feed.markAsRead(1) : feed[operation]());
    expect(feed.records.get()).toBe(before);
    expect(error).toHaveBeenCalledWith(line, expect.any(Error));
  });
});

describe('a flood handed over one event a task', () => {
  // The shell may run each event of a flood in a task of its own: the feed and the toasts must
  // then look at each arrival, not at the whole list again for every one.
  it('reads the held records once, toasts every arrival and keeps the bound', async () => {
    let idReads = 0;
    const counted = (n: number): NotificationRecord =>
      new Proxy(record(`held-${String(n)}`, { is_read: true }), {
        get(target, key, receiver) {
          if (key === 'id') idReads += 1;
          return Reflect.get(target, key, receiver) as unknown;
        },
      });
    const feed = createNotificationFeed();
    const toasts = createToastSet(feed, NOW);
    const stop = toasts.start();
    const held = MAX_FEED_RECORDS - 10;
    feed.records.set(Array.from({ length: held }, (_, n) => counted(n)));
    const oneTask = async (payload: object) => {
      feed.receive({ type: 'new_notification', payload });
      for (let turn = 0; turn < 4; turn += 1) await Promise.resolve();
    };
    for (let n = 0; n < 30; n += 1) await oneTask(record(`live-${String(n)}`));
    // Once to learn the list the feed did not make itself, and once more for each of the 20
    // pushed out past the bound; a pass over the list per arrival would read 30 times as many.
    expect(idReads).toBeLessThanOrEqual(held + 20);
    expect(toasts.shown.get().size).toBe(30);
    const list = feed.records.get();
    expect(list).toHaveLength(MAX_FEED_RECORDS);
    expect(list[0]?.id).toBe('live-29');
    expect(list.at(-1)?.id).toBe(`held-${String(held - 21)}`);
    // A record pushed out of the list is unknown again: it comes back first.
    await oneTask(record(`held-${String(held - 1)}`, { title: 'Back' }));
    expect(feed.records.get()[0]?.title).toBe('Back');
    stop();
  });
});
