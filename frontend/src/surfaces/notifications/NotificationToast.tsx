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
export const textBox = { overflowWrap: 'anywhere', unicodeBidi: 'isolate' } as const;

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
      className="group"
      data-testid="notification-toast"
      style={{
        position: 'relative',
        width: 340,
        boxSizing: 'border-box',
        padding: 20,
        borderRadius: 28,
        background: '#F3F4F6',
        boxShadow: '0 10px 40px rgba(0,0,0,0.08)',
        display: 'flex',
        gap: 12,
        pointerEvents: 'auto',
        // However long the text, the toast and its cross stay on screen.
        maxHeight: '40vh',
        overflow: 'hidden',
      }}
    >
      <div style={{ flexShrink: 0, paddingTop: 2 }}>
        <CategoryIcon category={notification.category} />
      </div>
      <div style={{ minWidth: 0, flex: 1, display: 'flex', flexDirection: 'column' }}>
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
          style={{ cursor: 'pointer', minHeight: 0, overflow: 'hidden' }}
        >
          <div dir="auto" style={{ ...textBox, fontSize: 15, fontWeight: 700, color: '#111827' }}>
            {textOf(notification.title)}
          </div>
          <div dir="auto" style={{ ...textBox, fontSize: 13, color: '#6B7280', marginTop: 4 }}>
            {textOf(notification.body)}
          </div>
        </div>
        {actions.length > 0 && (
          <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8, marginTop: 12, flexShrink: 0 }}>
            {actions.map((action) => (
              <button
                key={action}
                type="button"
                onClick={() => {
                  onAction(action);
                }}
                style={{
                  border: 'none',
                  borderRadius: 999,
                  padding: '6px 14px',
                  background: '#111827',
                  color: '#fff',
                  fontSize: 13,
                  fontWeight: 600,
                  cursor: 'pointer',
                }}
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
        className="opacity-0 group-hover:opacity-100 focus:opacity-100"
        onClick={onDismiss}
        style={{
          position: 'absolute',
          top: 12,
          right: 12,
          width: 24,
          height: 24,
          border: 'none',
          borderRadius: '50%',
          background: 'rgba(0,0,0,0.06)',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          padding: 0,
          cursor: 'pointer',
          transition: 'opacity 0.15s',
        }}
      >
        <X size={14} color="#4B5563" aria-hidden="true" />
      </button>
    </div>
  );
}
