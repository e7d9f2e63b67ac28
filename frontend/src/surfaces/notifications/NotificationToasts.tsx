import { motion } from 'framer-motion';
import { useCallback, useEffect, useState } from 'react';
import { useFrameValue } from '../../lib/store';
import { useNotificationFeed } from './notification-feed';
import { textOf, type NotificationRecord } from './records';
import { NotificationToast } from './NotificationToast';
import { createToastSet, TOAST_EXIT_MS, visibleToasts } from './toast-set';

export interface NotificationToastsProps {
  /** Discuss a notification with the assistant. */
  onPivot: (notification: NotificationRecord) => void;
}

/** The record as an action pivots it: its body followed by the chosen action. */
export function withChosenAction(record: NotificationRecord, action: string): NotificationRecord {
  return {
    ...record,
    body: `${textOf(record.body)}\n\nI chose the action: "${action}". Please do it.`,
  };
}

const ENTERING = { opacity: 0, y: 20, scale: 0.95 };
const SHOWN = { opacity: 1, y: 0, scale: 1 };
const LEAVING = { opacity: 0, scale: 0.95, transition: { duration: TOAST_EXIT_MS / 1000 } };

/**
 * Toasts in the lower left corner for the notifications that arrive while the
 * desktop runs. The start is counted in whole seconds, as the agent stamps its
 * records, so a notification of the first second is not taken for an old one.
 *
 * A dismissed toast fades out in its own place, so at most five are ever mounted; no
 * exit is kept alive after its node leaves, which in a burst kept a thousand mounted.
 */
export function NotificationToasts({ onPivot }: NotificationToastsProps) {
  const [feed, list] = useNotificationFeed();
  const [toasts] = useState(() => createToastSet(feed, Math.floor(Date.now() / 1000)));
  useEffect(() => toasts.start(), [toasts]);
  const subscribe = useCallback(
    (listener: () => void) => {
      const stops = [toasts.shown.subscribe(listener), toasts.leaving.subscribe(listener)];
      return () => {
        for (const stop of stops) stop();
      };
    },
    [toasts],
  );
  const readSets = useCallback(() => [toasts.shown.get(), toasts.leaving.get()] as const, [toasts]);
  const [shown, leaving] = useFrameValue(subscribe, readSets);
  const visible = visibleToasts(list, shown, leaving);

  return (
    <div
      data-testid="notification-toasts"
      className="pointer-events-none fixed bottom-20 left-4 z-overlay flex flex-col justify-end gap-3"
    >
      {visible.map(({ record, leaving: gone }) => (
        <motion.div
          key={String(record.id)}
          data-toast-id={String(record.id)}
          data-leaving={gone ? 'true' : undefined}
          inert={gone}
          layout
          initial={ENTERING}
          animate={gone ? LEAVING : SHOWN}
        >
          <NotificationToast
            notification={record}
            onDismiss={() => {
              toasts.dismiss(record);
            }}
            onPivot={() => {
              toasts.dismiss(record);
              onPivot(record);
            }}
            onAction={(action) => {
              toasts.dismiss(record);
              onPivot(withChosenAction(record, action));
            }}
          />
        </motion.div>
      ))}
    </div>
  );
}
