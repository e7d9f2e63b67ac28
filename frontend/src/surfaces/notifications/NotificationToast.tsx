import { Bell, Lightbulb, Sparkles, X } from 'lucide-react';
import { actionsOf, textOf, type NotificationRecord } from './records';

export interface NotificationToastProps {
  notification: NotificationRecord;
  onDismiss: () => void;
  /** An offered action was pressed. */
  onAction: (action: string) => void;
  /** The title or body was clicked. */
  onPivot: () => void;
}

function CategoryIcon({ category }: { category: unknown }) {
  if (category === 'ai_insight') return <Lightbulb size={20} color="#EAB308" aria-hidden="true" />;
  if (category === 'ai_update') return <Sparkles size={20} color="#3B82F6" aria-hidden="true" />;
  return <Bell size={20} color="#9CA3AF" aria-hidden="true" />;
}

/**
 * Another application's text: wrapped even without spaces, and isolated for direction, so
 * a right-to-left override inside it cannot turn the text around it.
 */
export const TEXT_BOX = 'wrap-anywhere [unicode-bidi:isolate]';

/** One toast: icon, title and body (a click discusses it), the offered actions, a close cross. */
export function NotificationToast({
  notification,
  onDismiss,
  onAction,
  onPivot,
}: NotificationToastProps) {
  const actions = actionsOf(notification);
  return (
    <div
      data-testid="notification-toast"
      // However long the text, the toast and its cross stay on screen (at most 40 % of its height).
      className="group pointer-events-auto relative box-border flex max-h-[40vh] w-[340px] gap-3 overflow-hidden rounded-[28px] bg-[#F3F4F6] p-5 shadow-[0_10px_40px_rgba(0,0,0,0.08)]"
    >
      <div className="shrink-0 pt-0.5">
        <CategoryIcon category={notification.category} />
      </div>
      <div className="flex min-w-0 flex-1 flex-col">
        <div
          role="button"
          tabIndex={0}
          title="Click to discuss with AI"
          data-testid="toast-text"
          onClick={onPivot}
          onKeyDown={(event) => {
            if (event.key === 'Enter') onPivot();
          }}
          // The text gives way to the actions: it is clipped, they stay.
          className="min-h-0 cursor-pointer overflow-hidden"
        >
          <div dir="auto" className={`${TEXT_BOX} text-[15px] font-bold text-[#111827]`}>
            {textOf(notification.title)}
          </div>
          <div dir="auto" className={`${TEXT_BOX} mt-1 text-[13px] text-[#6B7280]`}>
            {textOf(notification.body)}
          </div>
        </div>
        {actions.length > 0 && (
          <div className="mt-3 flex shrink-0 flex-wrap gap-2">
            {actions.map((action) => (
              <button
                key={action}
                type="button"
                onClick={() => {
                  onAction(action);
                }}
                className="cursor-pointer rounded-full border-none bg-[#111827] px-3.5 py-1.5 text-[13px] font-semibold text-white"
              >
                {action}
              </button>
            ))}
          </div>
        )}
      </div>
      <button
        type="button"
        aria-label="Dismiss"
        data-testid="toast-dismiss"
        className="absolute top-3 right-3 flex size-6 cursor-pointer items-center justify-center rounded-full border-none bg-[rgba(0,0,0,0.06)] p-0 opacity-0 transition-opacity duration-150 ease-[ease] group-hover:opacity-100 focus:opacity-100"
        onClick={onDismiss}
      >
        <X size={14} color="#4B5563" aria-hidden="true" />
      </button>
    </div>
  );
}
