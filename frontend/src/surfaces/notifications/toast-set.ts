import { createStore, type Store } from '../../lib/store';
import type { NotificationFeed, Records } from './notification-feed';
import { actionsOf, idKey, isUnread, timestampOf, type NotificationRecord } from './records';

/** How long a toast that asks nothing of the user stays. */
export const TOAST_LIFETIME_MS = 5_000;
/** Toasts shown at once, leaving ones included; the others wait for one of these to leave. */
export const MAX_TOASTS = 5;
/** A dismissed toast fades out this long, still holding its place. */
export const TOAST_EXIT_MS = 200;

/** The ids that are toasts now, and the way to dismiss one. */
export interface ToastSet {
  readonly shown: Store<ReadonlySet<string>>;
  /** Dismissed ids still fading out. */
  readonly leaving: Store<ReadonlySet<string>>;
  /** Leaves the set and marks the record read. */
  dismiss: (record: NotificationRecord) => void;
  /**
   * Follows the feed until the returned function is called, which cancels the
   * pending dismissals and empties the set (a later start begins afresh).
   */
  start: () => () => void;
}

const staysUntilDismissed = (record: NotificationRecord) =>
  record.priority === 'critical' || actionsOf(record).length > 0;

/**
 * While started, follows `feed`: every unread record not older than `startSeconds` becomes a
 * toast once; a toast that asks nothing of the user is dismissed after
 * `TOAST_LIFETIME_MS`. A dismissed record never returns, even when marking it
 * read failed and it is still unread.
 */
export function createToastSet(feed: NotificationFeed, startSeconds: number): ToastSet {
  const shown = createStore<ReadonlySet<string>>(new Set());
  const leaving = createStore<ReadonlySet<string>>(new Set());
  const leaveTimers = new Map<string, ReturnType<typeof setTimeout>>();
  const without = (key: string) => (ids: ReadonlySet<string>) => {
    if (!ids.has(key)) return ids;
    const rest = new Set(ids);
    rest.delete(key);
    return rest;
  };
  // Ids that were toasts once. Ids no longer in the list are let go whenever the set outgrows
  // the list twice over, so it stays bounded at a cost spread over the arrivals.
  let seen = new Set<string>();
  // The records already looked at. The list keeps its records' objects when one arrives, so
  // each arrival looks at the new record alone: looking at the whole list each time made a flood
  // delivered one event a task cost a million steps and held the page for seconds.
  let examined = new WeakSet<NotificationRecord>();
  const timers = new Map<string, ReturnType<typeof setTimeout>>();

  const dismiss = (record: NotificationRecord) => {
    const key = idKey(record.id);
    clearTimeout(timers.get(key));
    timers.delete(key);
    if (shown.get().has(key)) {
      shown.set(without(key));
      leaving.set((ids) => new Set([...ids, key]));
      leaveTimers.set(
        key,
        setTimeout(() => {
          leaveTimers.delete(key);
          leaving.set(without(key));
        }, TOAST_EXIT_MS),
      );
    }
    void feed.markAsRead(record.id);
  };

  const follow = (list: Records) => {
    if (seen.size > 2 * list.length) {
      const inList = new Set(list.map((r) => idKey(r.id)));
      seen = new Set([...seen].filter((key) => inList.has(key)));
    }
    const fresh: NotificationRecord[] = [];
    for (const record of list) {
      if (examined.has(record)) continue;
      examined.add(record);
      if (isUnread(record) && !seen.has(idKey(record.id)) && timestampOf(record) >= startSeconds) {
        fresh.push(record);
      }
    }
    if (fresh.length === 0) return;
    for (const record of fresh) {
      const key = idKey(record.id);
      seen.add(key);
      if (!staysUntilDismissed(record)) {
        timers.set(
          key,
          setTimeout(() => {
            dismiss(record);
          }, TOAST_LIFETIME_MS),
        );
      }
    }
    shown.set((ids) => new Set([...ids, ...fresh.map((r) => idKey(r.id))]));
  };

  return {
    shown,
    leaving,
    dismiss,
    start() {
      // The list may change many times in one task (a burst's events, its toasts leaving):
      // followed once after the task, a burst costs one pass over the list, not one each.
      let following = true;
      let queued = false;
      const stop = feed.records.subscribe(() => {
        if (queued) return;
        queued = true;
        queueMicrotask(() => {
          queued = false;
          if (following) follow(feed.records.get());
        });
      });
      follow(feed.records.get());
      return () => {
        following = false;
        stop();
        for (const timer of [...timers.values(), ...leaveTimers.values()]) clearTimeout(timer);
        timers.clear();
        leaveTimers.clear();
        seen = new Set();
        examined = new WeakSet();
        shown.set(new Set());
        leaving.set(new Set());
      };
    },
  };
}

/** One toast to draw; a leaving one fades out in its place. */
export interface DrawnToast {
  record: NotificationRecord;
  leaving: boolean;
}

/**
 * The toasts to draw: the list's records that are shown or leaving, in list order, at most
 * `MAX_TOASTS`. One pushed out by newer ones is simply no longer drawn, so a burst never
 * keeps more than five mounted.
 */
export function visibleToasts(
  list: Records,
  shown: ReadonlySet<string>,
  leaving: ReadonlySet<string> = new Set(),
): DrawnToast[] {
  const drawn: DrawnToast[] = [];
  for (const record of list) {
    if (drawn.length === MAX_TOASTS) break;
    const key = idKey(record.id);
    if (shown.has(key)) drawn.push({ record, leaving: false });
    else if (leaving.has(key)) drawn.push({ record, leaving: true });
  }
  return drawn;
}
