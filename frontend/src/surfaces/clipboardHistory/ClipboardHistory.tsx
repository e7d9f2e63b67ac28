import {
  Check,
  Clipboard,
  ClipboardX,
  Copy,
  FileText,
  Keyboard,
  Search,
  Trash2,
} from 'lucide-react';
import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { relativeTime } from '../../lib/relative-time';
import { CloseButton } from '../../ui/CloseButton';
import type { SurfaceProps } from '../surface-contract';
import { clipboardStore, type ClipboardEntry } from './clipboard-store';

/** How often the rows' ages are drawn afresh while the panel is open. */
const AGE_REFRESH_MS = 30_000;

/** How long a copied row shows its check mark. */
const COPIED_MARK_MS = 800;
const PREVIEW_LENGTH = 120;

/** The row's preview: the first 120 characters, and "…" when there were more. */
export function previewText(text: string): string {
  return text.length > PREVIEW_LENGTH ? `${text.slice(0, PREVIEW_LENGTH)}…` : text;
}

const subscribe = (listener: () => void) => {
  return clipboardStore.subscribe(listener);
};
const snapshot = () => clipboardStore.history;

/** The clock the ages are drawn against; a newer entry than it reads "Just now". */
function useNow(): number {
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    const timer = setInterval(() => {
      setNow(Date.now());
    }, AGE_REFRESH_MS);
    return () => {
      clearInterval(timer);
    };
  }, []);
  return now;
}

/** The panel that lists the history, filters it and copies an entry back. */
export default function ClipboardHistory({ onClose, zIndex }: SurfaceProps<'clipboardHistory'>) {
  const now = useNow();
  const history = useSyncExternalStore(subscribe, snapshot);
  const [search, setSearch] = useState('');
  const [copied, setCopied] = useState<number | null>(null);
  const markTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(
    () => () => {
      clearTimeout(markTimer.current);
    },
    [],
  );

  const needle = search.toLowerCase();
  const shown = history
    .map((entry, index) => ({ entry, index }))
    .filter(({ entry }) => !needle || entry.text.toLowerCase().includes(needle));

  const copyBack = (entry: ClipboardEntry) => {
    void clipboardStore.copyToClipboard(entry.text);
    setCopied(entry.timestamp);
    clearTimeout(markTimer.current);
    markTimer.current = setTimeout(() => {
      setCopied(null);
    }, COPIED_MARK_MS);
  };

  return (
    <div
      role="dialog"
      aria-label="Clipboard History"
      data-testid="clipboard-history"
      className="fixed right-6 bottom-[60px] flex h-[480px] w-[380px] flex-col gap-3 rounded-[20px] bg-white p-4 shadow-xl"
      style={{ zIndex }}
    >
      <header className="flex items-center gap-2">
        <Clipboard size={18} className="text-ink" aria-hidden />
        <h2 className="m-0 flex-1 text-base font-bold text-ink">Clipboard History</h2>
        {history.length > 0 && (
          <button
            type="button"
            className="cursor-pointer rounded-sm border-none bg-red/10 px-2 py-1 text-xs font-semibold text-red"
            onClick={() => {
              clipboardStore.clearHistory();
            }}
          >
            Clear All
          </button>
        )}
        <CloseButton onClose={onClose} />
      </header>
      <label className="flex items-center gap-2 rounded-sm border border-black/15 px-2 py-1.5">
        <Search size={14} className="text-black/40" aria-hidden />
        <input
          type="search"
          aria-label="Search clipboard"
          placeholder="Search clipboard…"
          value={search}
          onChange={(event) => {
            setSearch(event.target.value);
          }}
          className="flex-1 border-none bg-transparent text-sm text-ink outline-none"
        />
      </label>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {shown.length === 0 ? (
          <div className="flex h-full flex-col items-center justify-center gap-2 text-center">
            <ClipboardX size={36} className="text-black/25" aria-hidden />
            <p className="m-0 text-sm font-semibold text-black/60">
              {search ? 'No matches found' : 'Nothing copied yet'}
            </p>
            <p className="m-0 text-xs text-black/40">Copy something and it will appear here</p>
          </div>
        ) : (
          <ul className="m-0 flex list-none flex-col gap-2 p-0">
            {shown.map(({ entry, index }) => {
              const isCopied = copied === entry.timestamp;
              return (
                <li
                  key={`${String(entry.timestamp)}:${String(index)}`}
                  className={`flex cursor-pointer items-start gap-2 rounded-md border p-2 ${
                    isCopied ? 'border-green/30 bg-green/8' : 'border-black/10 hover:bg-black/3'
                  }`}
                  onClick={() => {
                    copyBack(entry);
                  }}
                >
                  <div className="min-w-0 flex-1">
                    <p className="m-0 line-clamp-2 text-sm break-words whitespace-pre-wrap text-ink">
                      {previewText(entry.text)}
                    </p>
                    <p className="m-0 mt-1 flex items-center gap-1 text-[11px] text-black/45">
                      <span>{relativeTime(entry.timestamp, now)}</span>
                      <span>·</span>
                      <span>{entry.text.length} chars</span>
                      {entry.text.includes('\n') && (
                        <FileText size={11} aria-label="Several lines" />
                      )}
                    </p>
                  </div>
                  {isCopied ? (
                    <Check size={16} className="text-green" aria-label="Copied" />
                  ) : (
                    <div className="flex gap-1">
                      <button
                        type="button"
                        title="Copy"
                        className="cursor-pointer rounded-sm border-none bg-transparent p-1 text-black/50 hover:text-blue"
                        onClick={(event) => {
                          event.stopPropagation();
                          copyBack(entry);
                        }}
                      >
                        <Copy size={14} />
                      </button>
                      <button
                        type="button"
                        title="Remove"
                        className="cursor-pointer rounded-sm border-none bg-transparent p-1 text-black/50 hover:text-red"
                        onClick={(event) => {
                          event.stopPropagation();
                          // By the entry itself: a copy since this row was drawn may have moved it.
                          clipboardStore.removeEntry(clipboardStore.history.indexOf(entry));
                        }}
                      >
                        <Trash2 size={14} />
                      </button>
                    </div>
                  )}
                </li>
              );
            })}
          </ul>
        )}
      </div>
      <footer className="flex items-center gap-2 text-[11px] text-black/45">
        <Keyboard size={12} aria-hidden />
        <span className="flex-1">Ctrl+Shift+V to toggle</span>
        <span>{history.length} items</span>
      </footer>
    </div>
  );
}
