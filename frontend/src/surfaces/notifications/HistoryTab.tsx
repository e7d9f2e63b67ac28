import { BellOff } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { unreadCount, type NotificationFeed, type Records } from './notification-feed';
import { idKey, isUnread, textOf, timestampOf, type NotificationRecord } from './records';
import { requestSummary } from './summarize';
import { textBox } from './NotificationToast';

export interface HistoryTabProps {
  feed: NotificationFeed;
  records: Records;
  /** Keys (`idKey`) of the selected records; kept while the center is closed. */
  selected: ReadonlySet<string>;
  setSelected: (next: ReadonlySet<string>) => void;
}

// One formatter for every card: making one per call costs more than drawing the card.
const CLOCK = new Intl.DateTimeFormat(undefined, { hour: '2-digit', minute: '2-digit' });

/** Local time, two-digit hour and minute. */
export function clockTime(seconds: number): string {
  return Number.isFinite(seconds) ? CLOCK.format(seconds * 1000) : '';
}

function RecordCard({
  record,
  selected,
  onToggle,
}: {
  record: NotificationRecord;
  selected: boolean;
  onToggle: () => void;
}) {
  const unread = isUnread(record);
  return (
    <button
      type="button"
      data-testid="history-record"
      data-id={idKey(record.id)}
      data-selected={selected ? 'true' : 'false'}
      data-read={unread ? 'false' : 'true'}
      onClick={onToggle}
      style={{
        textAlign: 'left',
        border: selected ? '2px solid #007AFF' : '1px solid rgba(0,0,0,0.06)',
        borderRadius: 16,
        padding: 16,
        cursor: 'pointer',
        background: selected ? '#E8F1FF' : unread ? '#fff' : 'rgba(255,255,255,0.6)',
        boxShadow: unread && !selected ? '0 4px 14px rgba(0,0,0,0.06)' : 'none',
        opacity: unread || selected ? 1 : 0.6,
        display: 'flex',
        flexDirection: 'column',
        gap: 6,
        // Cards below the fold are laid out only when scrolled to: a long history opens fast.
        contentVisibility: 'auto',
        containIntrinsicSize: 'auto 96px',
      }}
    >
      <span style={{ display: 'flex', justifyContent: 'space-between', gap: 12 }}>
        <strong dir="auto" style={{ ...textBox, minWidth: 0, fontSize: 14, color: '#1D1D1F' }}>
          {textOf(record.title)}
        </strong>
        <span style={{ fontSize: 12, color: '#8E8E93', flexShrink: 0 }}>
          {clockTime(timestampOf(record))}
        </span>
      </span>
      <span dir="auto" style={{ ...textBox, fontSize: 13, color: '#4B5563' }}>
        {textOf(record.body)}
      </span>
    </button>
  );
}

const footerButton = {
  border: 'none',
  borderRadius: 12,
  padding: '10px 16px',
  fontSize: 13,
  fontWeight: 600,
  cursor: 'pointer',
} as const;

/**
 * Cards drawn at first, and added each time the end of the grid scrolls near:
 * opening a long history costs the same as a short one.
 */
const CARDS_PER_STEP = 60;

/** The history: badge, the records as a selectable grid, summarise and clear. */
export function HistoryTab({ feed, records, selected, setSelected }: HistoryTabProps) {
  const [summarizing, setSummarizing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const unread = unreadCount(records);
  const chosen = records.filter((r) => selected.has(idKey(r.id)));
  const [drawnCards, setDrawnCards] = useState(CARDS_PER_STEP);
  const more = records.length > drawnCards;
  const end = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = end.current;
    if (!more || !element || typeof IntersectionObserver === 'undefined') return;
    const watch = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) {
          setDrawnCards((count) => count + CARDS_PER_STEP);
        }
      },
      { rootMargin: '400px' },
    );
    watch.observe(element);
    return () => {
      watch.disconnect();
    };
  }, [more, drawnCards]);

  const toggle = (record: NotificationRecord) => {
    const next = new Set(selected);
    const key = idKey(record.id);
    if (next.has(key)) next.delete(key);
    else next.add(key);
    setSelected(next);
  };

  const summarize = async () => {
    setError(null);
    setSummarizing(true);
    const failure = await requestSummary(chosen.map((r) => r.id));
    setSummarizing(false);
    if (failure === null) setSelected(new Set());
    else setError(failure);
  };

  return (
    <div style={{ display: 'flex', flexDirection: 'column', height: '100%', minHeight: 0 }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 12, marginBottom: 20 }}>
        <h2 style={{ margin: 0, fontSize: 22, color: '#1D1D1F' }}>Notification History</h2>
        <span
          data-testid="unread-badge"
          style={{
            fontSize: 12,
            fontWeight: 600,
            padding: '4px 10px',
            borderRadius: 999,
            background: unread > 0 ? '#007AFF' : '#E5E7EB',
            color: unread > 0 ? '#fff' : '#4B5563',
          }}
        >
          {unread > 0 ? `${String(unread)} unread` : 'Caught up'}
        </span>
      </div>
      <div style={{ flex: 1, minHeight: 0, overflowY: 'auto' }}>
        {records.length === 0 ? (
          <div
            data-testid="history-empty"
            style={{
              display: 'flex',
              flexDirection: 'column',
              alignItems: 'center',
              gap: 12,
              paddingTop: 80,
              color: '#8E8E93',
            }}
          >
            <BellOff size={40} aria-hidden="true" />
            <span>No notifications yet</span>
          </div>
        ) : (
          <div className="grid grid-cols-1 lg:grid-cols-2" style={{ gap: 12 }}>
            {records.slice(0, drawnCards).map((record) => (
              <RecordCard
                key={idKey(record.id)}
                record={record}
                selected={selected.has(idKey(record.id))}
                onToggle={() => {
                  toggle(record);
                }}
              />
            ))}
          </div>
        )}
        {more && <div ref={end} style={{ height: 1 }} />}
      </div>
      <div
        style={{
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'space-between',
          gap: 12,
          paddingTop: 16,
        }}
      >
        <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
          {chosen.length > 0 && (
            <button
              type="button"
              data-testid="summarize"
              disabled={summarizing}
              onClick={() => void summarize()}
              style={{
                ...footerButton,
                background: '#007AFF',
                color: '#fff',
                opacity: summarizing ? 0.6 : 1,
              }}
            >
              {summarizing ? 'Summarizing…' : `Summarize ${String(chosen.length)} selected`}
            </button>
          )}
          {error !== null && (
            <span data-testid="summarize-error" style={{ color: '#FF3B30', fontSize: 13 }}>
              {error}
            </span>
          )}
        </div>
        <button
          type="button"
          onClick={() => void feed.clearAll()}
          style={{ ...footerButton, background: '#E5E7EB', color: '#1D1D1F' }}
        >
          Clear All
        </button>
      </div>
    </div>
  );
}
