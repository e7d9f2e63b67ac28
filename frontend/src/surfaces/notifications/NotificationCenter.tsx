import { Bell, CheckCheck } from 'lucide-react';
import { Activity, useLayoutEffect, useRef, useState } from 'react';
import { CloseButton } from '../../ui/CloseButton';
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
        className="fixed inset-0 z-overlay flex flex-col bg-[#FAFAFA] font-nunito-sans"
      >
        <header className="flex items-center gap-6 border-b border-[rgba(0,0,0,0.06)] px-8 py-5">
          <div className="flex items-center gap-3">
            <span
              aria-hidden="true"
              className="flex size-9 items-center justify-center rounded-[10px] bg-blue"
            >
              <Bell size={18} color="#fff" />
            </span>
            <h1 className="m-0 text-[18px] text-ink">AI Notification Center</h1>
          </div>
          <nav role="tablist" className="flex flex-1 gap-1">
            {CENTER_TABS.map((name) => (
              <button
                key={name}
                type="button"
                role="tab"
                aria-selected={tab === name}
                onClick={() => {
                  setTab(name);
                }}
                className={`cursor-pointer rounded-[10px] border-none px-3.5 py-2 text-[13px] font-semibold ${
                  tab === name ? 'bg-ink text-white' : 'bg-transparent text-[#4B5563]'
                }`}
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
            className="flex cursor-pointer rounded-[10px] border-none bg-[rgba(0,0,0,0.05)] p-2"
          >
            <CheckCheck size={18} color="#1D1D1F" aria-hidden="true" />
          </button>
          <CloseButton onClose={onClose} size={32} />
        </header>
        <div className="min-h-0 flex-1 overflow-y-auto px-8 py-6">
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
