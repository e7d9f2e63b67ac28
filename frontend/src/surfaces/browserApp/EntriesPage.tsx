import { ArrowLeft, Search, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { filterEntries, hostName, type PageEntry } from './browser-model';

export interface EntriesPageProps {
  title: 'Bookmarks' | 'History';
  entries: readonly PageEntry[];
  emptyText: string;
  onOpen: (url: string) => void;
  onRemove: (ts: number) => void;
  /** The history's "Clear all"; absent on the bookmarks page. */
  onClearAll?: () => void;
  onBack: () => void;
}

const TIME_FORMAT: Intl.DateTimeFormatOptions = {
  month: 'short',
  day: 'numeric',
  hour: 'numeric',
  minute: '2-digit',
};

/** The bookmarks or the history, drawn over the page area (the page's view is hidden meanwhile). */
export function EntriesPage({
  title,
  entries,
  emptyText,
  onOpen,
  onRemove,
  onClearAll,
  onBack,
}: EntriesPageProps) {
  const [search, setSearch] = useState('');
  const shown = filterEntries(entries, search);
  const withTime = title === 'History';
  return (
    <section
      data-testid={`browser-${title.toLowerCase()}`}
      aria-label={title}
      className="absolute inset-0 flex flex-col gap-3 overflow-hidden bg-white p-6"
    >
      <header className="flex items-center gap-3">
        <button
          type="button"
          title="Back to page"
          aria-label="Back to page"
          onClick={onBack}
          className="flex h-8 w-8 cursor-pointer items-center justify-center rounded-full border-none bg-surface-grey text-ink"
        >
          <ArrowLeft size={16} aria-hidden />
        </button>
        <h2 className="m-0 text-lg font-bold text-ink">{title}</h2>
        <span data-testid="entries-count" className="text-[13px] text-black/45">
          {entries.length}
        </span>
        <span className="flex-1" />
        {onClearAll && entries.length > 0 && (
          <button
            type="button"
            onClick={onClearAll}
            className="cursor-pointer rounded-sm border-none bg-red/10 px-3 py-1 text-[12px] font-semibold text-red"
          >
            Clear all
          </button>
        )}
      </header>
      <label className="flex max-w-xl items-center gap-2 rounded-sm border border-black/15 px-2 py-1.5">
        <Search size={14} className="text-black/40" aria-hidden />
        <input
          type="search"
          aria-label={`Search ${title.toLowerCase()}`}
          placeholder={`Search ${title.toLowerCase()}…`}
          value={search}
          onChange={(event) => {
            setSearch(event.target.value);
          }}
          className="flex-1 border-none bg-transparent text-sm text-ink outline-none"
        />
      </label>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {entries.length === 0 ? (
          <p className="m-0 mt-8 text-center text-sm text-black/50">{emptyText}</p>
        ) : shown.length === 0 ? (
          <p className="m-0 mt-8 text-center text-sm text-black/50">No matches.</p>
        ) : (
          <ul className="m-0 flex list-none flex-col gap-1 p-0">
            {shown.map((entry) => (
              <li
                key={`${String(entry.ts)}:${entry.url}`}
                data-entry-ts={entry.ts}
                className="flex items-center gap-3 rounded-sm px-2 py-2 hover:bg-black/4"
              >
                <button
                  type="button"
                  onClick={() => {
                    onOpen(entry.url);
                  }}
                  className="flex min-w-0 flex-1 cursor-pointer flex-col items-start border-none bg-transparent p-0 text-left"
                >
                  <span className="w-full truncate text-sm font-semibold text-ink">
                    {entry.title || hostName(entry.url)}
                  </span>
                  <span className="w-full truncate text-[12px] text-black/45">{entry.url}</span>
                </button>
                {withTime && (
                  <time className="shrink-0 text-[12px] text-black/45">
                    {new Date(entry.ts).toLocaleString(undefined, TIME_FORMAT)}
                  </time>
                )}
                <button
                  type="button"
                  title="Remove"
                  aria-label="Remove"
                  onClick={() => {
                    onRemove(entry.ts);
                  }}
                  className="flex h-7 w-7 shrink-0 cursor-pointer items-center justify-center rounded-full border-none bg-transparent text-black/45 hover:bg-black/8"
                >
                  <Trash2 size={14} aria-hidden />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </section>
  );
}
