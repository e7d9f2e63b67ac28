import { ChevronDown, ChevronUp, X } from 'lucide-react';

export interface FindBarProps {
  query: string;
  onQueryChange: (text: string) => void;
  onFind: (dir: 'next' | 'prev') => void;
  onClose: () => void;
}

const iconButton =
  'flex h-7 w-7 cursor-pointer items-center justify-center rounded-full border-none bg-transparent text-black/60 hover:bg-black/8';

/** Find in page: Enter for the next match, Shift+Enter for the previous, Escape to close. */
export function FindBar({ query, onQueryChange, onFind, onClose }: FindBarProps) {
  return (
    <div className="flex h-10 shrink-0 items-center gap-1 border-b border-black/8 bg-white px-3">
      <input
        // The bar opens to be typed in.
        autoFocus
        data-testid="browser-find"
        aria-label="Find in page"
        placeholder="Find in page…"
        value={query}
        onChange={(event) => {
          onQueryChange(event.target.value);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            onFind(event.shiftKey ? 'prev' : 'next');
          } else if (event.key === 'Escape') {
            event.preventDefault();
            onClose();
          }
        }}
        className="h-7 w-64 rounded-sm border border-black/15 px-2 text-[13px] text-ink outline-none"
      />
      <button
        type="button"
        title="Previous match"
        aria-label="Previous match"
        className={iconButton}
        onClick={() => {
          onFind('prev');
        }}
      >
        <ChevronUp size={16} aria-hidden />
      </button>
      <button
        type="button"
        title="Next match"
        aria-label="Next match"
        className={iconButton}
        onClick={() => {
          onFind('next');
        }}
      >
        <ChevronDown size={16} aria-hidden />
      </button>
      <button
        type="button"
        title="Close find"
        aria-label="Close find"
        className={iconButton}
        onClick={onClose}
      >
        <X size={15} aria-hidden />
      </button>
    </div>
  );
}
