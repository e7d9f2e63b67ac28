import { Bell, CheckCheck } from 'lucide-react';
import { Activity, useLayoutEffect, useRef, useState } from 'react';
import { CloseButton } from '../../ui/CloseButton';
import { layers } from '../../ui/tokens';
import { AnalyticsTab } from './AnalyticsTab';
import { CENTER_TABS, useCenterData, type CenterTab } from './center-data';
import { HistoryTab } from './HistoryTab';
import { useNotificationFeed } from './notification-feed';
import { RulesTab } from './RulesTab';
import { TasksTab } from './TasksTab';

export interface NotificationCenterProps {
  isOpen: boolean;
  onClose: () => void;
}

/** The opening motion: in from 20 px lower, fading in. */
const ENTER: Keyframe[] = [
  { opacity: 0, transform: 'translateY(20px)' },
  { opacity: 1, transform: 'none' },
];
const ENTER_MS = 200;

/**
 * The full-screen notification center. It stays mounted while the desktop
 * lives, so its feed, selection and tab survive closing; it draws only while
 * open. Closed, it is kept rendered but hidden, so opening a long history only
 * shows what is already built.
 */
export function NotificationCenter({ isOpen, onClose }: NotificationCenterProps) {
  const [feed, records] = useNotificationFeed();
  const [tab, setTab] = useState<CenterTab>('History');
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  const data = useCenterData(isOpen, tab);
  const panel = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = panel.current;
    // jsdom has no animations; the panel simply shows there.
    if (isOpen && typeof element?.animate === 'function') {
      element.animate(ENTER, { duration: ENTER_MS, easing: 'ease-out' });
    }
  }, [isOpen]);

  return (
    <Activity mode={isOpen ? 'visible' : 'hidden'}>
      <div
        ref={panel}
        data-testid="notification-center"
        data-tab={tab}
        style={{
          position: 'fixed',
          inset: 0,
          zIndex: layers.overlay,
          background: '#FAFAFA',
          display: 'flex',
          flexDirection: 'column',
          fontFamily: "'Nunito Sans', 'Nunito', system-ui, sans-serif",
        }}
      >
        <header
          style={{
            display: 'flex',
            alignItems: 'center',
            gap: 24,
            padding: '20px 32px',
            borderBottom: '1px solid rgba(0,0,0,0.06)',
          }}
        >
          <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
            <span
              aria-hidden="true"
              style={{
                width: 36,
                height: 36,
                borderRadius: 10,
                background: '#007AFF',
                display: 'flex',
                alignItems: 'center',
                justifyContent: 'center',
              }}
            >
              <Bell size={18} color="#fff" />
            </span>
            <h1 style={{ margin: 0, fontSize: 18, color: '#1D1D1F' }}>AI Notification Center</h1>
          </div>
          <nav role="tablist" style={{ display: 'flex', gap: 4, flex: 1 }}>
            {CENTER_TABS.map((name) => (
              <button
                key={name}
                type="button"
                role="tab"
                aria-selected={tab === name}
                onClick={() => {
                  setTab(name);
                }}
                style={{
                  border: 'none',
                  borderRadius: 10,
                  padding: '8px 14px',
                  fontSize: 13,
                  fontWeight: 600,
                  cursor: 'pointer',
                  background: tab === name ? '#1D1D1F' : 'transparent',
                  color: tab === name ? '#fff' : '#4B5563',
                }}
              >
                {name}
              </button>
            ))}
          </nav>
          <button
            type="button"
            title="Mark all as read"
            aria-label="Mark all as read"
            onClick={() => void feed.markAllAsRead()}
            style={{
              border: 'none',
              background: 'rgba(0,0,0,0.05)',
              borderRadius: 10,
              padding: 8,
              display: 'flex',
              cursor: 'pointer',
            }}
          >
            <CheckCheck size={18} color="#1D1D1F" aria-hidden="true" />
          </button>
          <CloseButton onClose={onClose} size={32} />
        </header>
        <div style={{ flex: 1, minHeight: 0, overflowY: 'auto', padding: '24px 32px' }}>
          {tab === 'History' && (
            <HistoryTab
              feed={feed}
              records={records}
              selected={selected}
              setSelected={setSelected}
            />
          )}
          {tab === 'Tasks' && <TasksTab tasks={data.tasks} />}
          {tab === 'Rules' && <RulesTab rules={data.rules} onSave={data.saveRules} />}
          {tab === 'Analytics' && <AnalyticsTab analytics={data.analytics} />}
        </div>
      </div>
    </Activity>
  );
}
