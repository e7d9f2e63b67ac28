import { useEffect, useState } from 'react';
import { agentPath } from '../../lib/agent-path';
import { createStore, useFrameValue, type Store } from '../../lib/store';
import { createTurns } from '../../lib/turns';
import { getStateClient, type AgentEvent } from '../../platform/state-client';
import { callAgent, postToAgent } from './agent-calls';
import {
  idKey,
  isNotificationRecord,
  isObject,
  isUnread,
  type NotificationRecord,
} from './records';

/** How many records the feed asks for when it loads. */
const HISTORY_LIMIT = 50;
/**
 * Live notifications add to the list for as long as the desktop runs; past
 * this many the oldest are dropped, so a flood costs bounded memory and drawing.
 */
export const MAX_FEED_RECORDS = 1000;
/**
 * Mark-read requests in flight at once. A burst's toasts leave together, and a thousand
 * requests sent at once queued every other call the desktop made behind them.
 */
const MARK_READ_IN_FLIGHT = 4;

export type Records = readonly NotificationRecord[];

/** The notification list of one view, newest first, with the agent operations on it. */
export interface NotificationFeed {
  readonly records: Store<Records>;
  /** GET the history; on a "success" reply the list becomes its `history`. */
  load: () => Promise<void>;
  /** An agent event: a `new_notification` with an unknown id goes first. */
  receive: (event: AgentEvent) => void;
  markAsRead: (id: string | number) => Promise<void>;
  markAllAsRead: () => Promise<void>;
  clearAll: () => Promise<void>;
}

export const unreadCount = (records: Records): number => records.filter(isUnread).length;

const bounded = (records: Records): Records =>
  records.length > MAX_FEED_RECORDS ? records.slice(0, MAX_FEED_RECORDS) : records;

/**
 * A feed of its own. Every operation changes the list only after the agent
 * answered with a 2xx status; a failure is logged and changes nothing.
 */
export function createNotificationFeed(): NotificationFeed {
  const records = createStore<Records>([]);
  const markInTurn = createTurns(MARK_READ_IN_FLIGHT);
  // Records that arrived in the current task, oldest first. A burst comes as one batch of
  // events: taking them into the list together costs one pass over it, where one pass each
  // made a thousand-record burst cost a million steps and stalled the page.
  let arriving: NotificationRecord[] = [];
  // The ids of the list this feed made last. The shell may hand over each event of a flood in a
  // task of its own: building the ids anew for each made a thousand-record flood cost a million
  // steps again and held the page for seconds. Built anew only when the list came from elsewhere.
  let knownList: Records | null = null;
  let known = new Set<string>();
  const takeArrivals = () => {
    const batch = arriving;
    arriving = [];
    records.set((list) => {
      if (list !== knownList) known = new Set(list.map((r) => idKey(r.id)));
      const fresh: NotificationRecord[] = [];
      // In arrival order, so that the first record of an id wins, as it would one by one.
      for (const record of batch) {
        const key = idKey(record.id);
        if (known.has(key)) continue;
        known.add(key);
        fresh.push(record);
      }
      if (fresh.length === 0) {
        knownList = list;
        return list;
      }
      const next = [...fresh.reverse(), ...list];
      const kept = bounded(next);
      for (const dropped of next.slice(kept.length)) known.delete(idKey(dropped.id));
      knownList = kept;
      return kept;
    });
  };

  const attempt = async (failure: string, work: () => Promise<void>) => {
    try {
      await work();
    } catch (error) {
      console.error(failure, error);
    }
  };

  return {
    records,
    load: () =>
      attempt('Failed to fetch notification history', async () => {
        const reply = await callAgent(`/api/notifications?limit=${String(HISTORY_LIMIT)}`);
        if (!isObject(reply) || reply.status !== 'success') {
          throw new Error('the agent did not answer "success"');
        }
        const history = Array.isArray(reply.history) ? reply.history : [];
        records.set(bounded(history.filter(isNotificationRecord)));
      }),
    receive(event) {
      if (event.type !== 'new_notification' || !isNotificationRecord(event.payload)) return;
      if (arriving.length === 0) queueMicrotask(takeArrivals);
      arriving.push(event.payload);
      if (arriving.length > MAX_FEED_RECORDS) arriving.shift();
    },
    markAsRead: (id) =>
      attempt('Failed to mark notification as read', async () => {
        await markInTurn(() => postToAgent(agentPath('/api/notifications', id, 'read')));
        const key = idKey(id);
        records.set((list) =>
          list.map((r) => (idKey(r.id) === key && isUnread(r) ? { ...r, is_read: true } : r)),
        );
      }),
    markAllAsRead: () =>
      attempt('Failed to mark all as read', async () => {
        await postToAgent('/api/notifications/read_all');
        records.set((list) => list.map((r) => (isUnread(r) ? { ...r, is_read: true } : r)));
      }),
    clearAll: () =>
      attempt('Failed to clear all notifications', async () => {
        await postToAgent('/api/notifications/clear_all');
        records.set([]);
      }),
  };
}

/**
 * A feed for the calling view, loaded on mount and fed every agent event
 * while mounted. Returns the feed and its list as last drawn.
 */
export function useNotificationFeed(): [NotificationFeed, Records] {
  const [feed] = useState(createNotificationFeed);
  useEffect(() => {
    const stop = getStateClient().onEvent(feed.receive);
    void feed.load();
    return stop;
  }, [feed]);
  // A burst of notifications is drawn once a frame, not once each.
  return [feed, useFrameValue(feed.records.subscribe, feed.records.get)];
}
