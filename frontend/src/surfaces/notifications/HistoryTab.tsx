import { BellOff } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { unreadCount, type NotificationFeed, type Records } from './notification-feed';
import { idKey, isUnread, textOf, timestampOf, type NotificationRecord } from './records';
import { requestSummary } from './summarize';
import { TAB_TITLE } from './tab-looks';
import { TEXT_BOX } from './NotificationToast';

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
      // Cards below the fold are laid out only when scrolled to: a long history opens fast.
      className={`flex cursor-pointer flex-col gap-1.5 rounded-lg p-4 text-left [contain-intrinsic-size:auto_96px] [content-visibility:auto] ${
        selected
          ? 'border-2 border-blue bg-[#E8F1FF] opacity-100 shadow-none'
          : unread
            ? 'border border-[rgba(0,0,0,0.06)] bg-white opacity-100 shadow-[0_4px_14px_rgba(0,0,0,0.06)]'
            : 'border border-[rgba(0,0,0,0.06)] bg-[rgba(255,255,255,0.6)] opacity-60 shadow-none'
      }`}
    >
      <span className="flex justify-between gap-3">
        <strong dir="auto" className={`${TEXT_BOX} min-w-0 text-[14px] text-ink`}>
          {textOf(record.title)}
        </strong>
        <span className="shrink-0 text-[12px] text-grey">{clockTime(timestampOf(record))}</span>
      </span>
      <span dir="auto" className={`${TEXT_BOX} text-[13px] text-[#4B5563]`}>
        {textOf(record.body)}
      </span>
    </button>
  );
}

const FOOTER_BUTTON = 'cursor-pointer rounded-md border-none px-4 py-2.5 text-[13px] font-semibold';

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
    <div className="flex h-full min-h-0 flex-col">
      <div className="mb-5 flex items-center gap-3">
        <h2 className={TAB_TITLE}>Notification History</h2>
        <span
          data-testid="unread-badge"
          className={`rounded-full px-2.5 py-1 text-[12px] font-semibold ${
            unread > 0 ? 'bg-blue text-white' : 'bg-[#E5E7EB] text-[#4B5563]'
          }`}
        >
          {unread > 0 ? `${String(unread)} unread` : 'Caught up'}
        </span>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {records.length === 0 ? (
          <div
            data-testid="history-empty"
            className="flex flex-col items-center gap-3 pt-20 text-grey"
          >
            <BellOff size={40} aria-hidden="true" />
            <span>No notifications yet</span>
          </div>
        ) : (
          <div className="grid grid-cols-1 gap-3 lg:grid-cols-2">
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
        {more && <div ref={end} className="h-px" />}
      </div>
      <div className="flex items-center justify-between gap-3 pt-4">
        <div className="flex items-center gap-3">
          {chosen.length > 0 && (
            <button
              type="button"
              data-testid="summarize"
              disabled={summarizing}
              onClick={() => void summarize()}
              className={`${FOOTER_BUTTON} bg-blue text-white ${summarizing ? 'opacity-60' : 'opacity-100'}`}
            >
              {summarizing ? 'Summarizing…' : `Summarize ${String(chosen.length)} selected`}
            </button>
          )}
          {error !== null && (
            <span data-testid="summarize-error" className="text-[13px] text-red">
              {error}
            </span>
          )}
        </div>
        <button
          type="button"
          onClick={() => void feed.clearAll()}
          className={`${FOOTER_BUTTON} bg-[#E5E7EB] text-ink`}
        >
          Clear All
        </button>
      </div>
    </div>
  );
}
