import { withTimeLimit } from '../lib/time-limit';
import { apiFetch } from '../platform/api-fetch';
import { baseUrl } from '../platform/api-base';
import { isPlainObject } from '../lib/plain-object';

/** One notification as the intro shows it. */
export interface ToastItem {
  id: string;
  title: string;
  subtitle: string | null;
  height: number;
}

/** The intro shows at most this many of the unread notifications. */
export const MAX_TOASTS = 3;
/** How many notifications the intro asks for. */
const REQUEST_LIMIT = 15;
/**
 * The longest the intro waits for the notifications. A timer race, not an
 * abort: inside the application the forward ignores abort signals and the
 * request is retried for about 5 s, so only a race bounds the intro.
 */
export const NOTIFICATIONS_TIME_LIMIT_MS = 2500;
const FIRST_TOAST_MS = 400;
const TOAST_STEP_MS = 900;
/** The finish comes this long after the last toast's slot… */
const LAST_TOAST_HOLD_MS = 1800;
/** …or this long after the answer when there is nothing to show. */
const NOTHING_TO_SHOW_MS = 1200;
const HEIGHT_WITH_BODY = 140;
const HEIGHT_WITHOUT_BODY = 60;
/** The newest toast's bottom edge above the layer's bottom, and the gap between toasts. */
const NEWEST_BOTTOM = 100;
const TOAST_GAP = 16;

type Fields = Record<string, unknown>;

/** The toasts of a notifications reply: the first three unread records; nothing unless `status` is "success". */
export function toastItems(reply: unknown): ToastItem[] {
  if (!isPlainObject(reply) || reply.status !== 'success' || !Array.isArray(reply.history))
    return [];
  return reply.history
    .map((record: unknown, index) => ({ record, index }))
    .filter(({ record }) => isPlainObject(record) && record.is_read !== true)
    .slice(0, MAX_TOASTS)
    .map(({ record, index }) => {
      const { id, title, body } = record as Fields;
      const subtitle = typeof body === 'string' && body !== '' ? body : null;
      return {
        id: typeof id === 'string' || typeof id === 'number' ? String(id) : String(index),
        title: typeof title === 'string' && title !== '' ? title : 'Notification',
        subtitle,
        height: subtitle === null ? HEIGHT_WITHOUT_BODY : HEIGHT_WITH_BODY,
      };
    });
}

/**
 * The unread notifications to show, or none: a time-out, a transport failure,
 * an unreadable body or a failed `status` all give an empty list.
 */
export async function loadStartupToasts(): Promise<ToastItem[]> {
  try {
    const reply = await withTimeLimit(
      'the notifications request',
      NOTIFICATIONS_TIME_LIMIT_MS,
      async (signal) => {
        const response = await apiFetch(`${baseUrl}/api/notifications?limit=${REQUEST_LIMIT}`, {
          method: 'GET',
          signal,
        });
        return (await response.json()) as unknown;
      },
    );
    return toastItems(reply);
  } catch {
    return [];
  }
}

/** The bottom offsets of `items`, oldest first, stacked upward from the newest. */
export function toastOffsets(items: readonly ToastItem[]): number[] {
  const offsets = new Array<number>(items.length);
  let bottom = NEWEST_BOTTOM;
  for (let i = items.length - 1; i >= 0; i -= 1) {
    offsets[i] = bottom;
    bottom += (items[i]?.height ?? 0) + TOAST_GAP;
  }
  return offsets;
}

/**
 * Times the intro from the answer: toast i at 400 + 900 × i ms, the finish at
 * 400 + 900 × n + 1800 ms (1200 ms with nothing to show). Returns the function
 * that cancels every timer still pending; nothing is called afterwards.
 */
export function scheduleToasts(
  items: readonly ToastItem[],
  onToast: (item: ToastItem) => void,
  onFinish: () => void,
): () => void {
  const timers = items.map((item, i) =>
    setTimeout(
      () => {
        onToast(item);
      },
      FIRST_TOAST_MS + TOAST_STEP_MS * i,
    ),
  );
  const finishAt =
    items.length === 0
      ? NOTHING_TO_SHOW_MS
      : FIRST_TOAST_MS + TOAST_STEP_MS * items.length + LAST_TOAST_HOLD_MS;
  timers.push(setTimeout(onFinish, finishAt));
  return () => {
    timers.forEach(clearTimeout);
  };
}
