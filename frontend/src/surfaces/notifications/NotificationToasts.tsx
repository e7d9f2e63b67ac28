import { AnimatePresence, motion } from 'framer-motion';
import { useEffect, useState } from 'react';
import { layers } from '../../ui/tokens';
import { useStore } from '../../lib/store';
import { useNotificationFeed } from './notification-feed';
import { textOf, type NotificationRecord } from './records';
import { NotificationToast } from './NotificationToast';
import { createToastSet, visibleToasts } from './toast-set';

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

/**
 * Toasts in the lower left corner for the notifications that arrive while the
 * desktop runs. The start is counted in whole seconds, as the agent stamps its
 * records, so a notification of the first second is not taken for an old one.
 */
export function NotificationToasts({ onPivot }: NotificationToastsProps) {
  const [feed, list] = useNotificationFeed();
  const [toasts] = useState(() => createToastSet(feed, Math.floor(Date.now() / 1000)));
  useEffect(() => toasts.start(), [toasts]);
  const shown = useStore(toasts.shown, (s) => s);
  const visible = visibleToasts(list, shown);

  return (
    <div
      data-testid="notification-toasts"
      style={{
        position: 'fixed',
        bottom: 80,
        left: 16,
        zIndex: layers.overlay,
        display: 'flex',
        flexDirection: 'column',
        justifyContent: 'flex-end',
        gap: 12,
        pointerEvents: 'none',
      }}
    >
      <AnimatePresence initial={false}>
        {visible.map((record) => (
          <motion.div
            key={String(record.id)}
            data-toast-id={String(record.id)}
            layout
            initial={{ opacity: 0, y: 20, scale: 0.95 }}
            animate={{ opacity: 1, y: 0, scale: 1 }}
            exit={{ opacity: 0, scale: 0.95, transition: { duration: 0.2 } }}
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
      </AnimatePresence>
    </div>
  );
}
