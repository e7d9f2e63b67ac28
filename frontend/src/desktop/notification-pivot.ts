import { textOf, type NotificationRecord } from '../surfaces/notifications/records';
import { withChat } from './chat-handle';
import { setSurfaceOpen } from './surfaces';

/** How long after opening the chat a pivoted notification is submitted to it. */
const PIVOT_SUBMIT_DELAY_MS = 300;

/** The question a notification becomes in the chat. */
export function pivotText(record: NotificationRecord): string {
  return `Regarding notification "${textOf(record.title)}": ${textOf(record.body)}\nWhat should I do?`;
}

/**
 * The toasts' pivot: opens the chat and, 300 ms later, asks it about the
 * notification. The text comes from another application; the agent is the
 * one to treat it as untrusted.
 */
export function pivotToChat(record: NotificationRecord): void {
  setSurfaceOpen('revedEvev', true);
  const text = pivotText(record);
  setTimeout(() => {
    withChat((chat) => {
      chat.submitQuery(text);
    });
  }, PIVOT_SUBMIT_DELAY_MS);
}
