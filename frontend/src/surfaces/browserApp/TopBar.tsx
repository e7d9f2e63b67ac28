import {
  ArrowLeft,
  ArrowRight,
  Bookmark,
  Globe,
  History,
  Home,
  Lock,
  MoreHorizontal,
  RotateCw,
  Search,
  Star,
  X,
} from 'lucide-react';
import type { ReactNode } from 'react';

export interface TopBarProps {
  address: string;
  onAddressChange: (text: string) => void;
  onAddressFocus: (focused: boolean) => void;
  /** Enter in the address bar. */
  onGo: () => void;
  bookmarked: boolean;
  onToggleBookmark: () => void;
  onBack: () => void;
  onForward: () => void;
  onReload: () => void;
  onHome: () => void;
  onFind: () => void;
  onBookmarks: () => void;
  onHistory: () => void;
  onOptions: () => void;
  onClose: () => void;
}

function BarButton({
  title,
  onClick,
  children,
}: {
  title: string;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      onClick={onClick}
      className="flex h-8 w-8 shrink-0 cursor-pointer items-center justify-center rounded-full border-none bg-transparent text-black/65 hover:bg-black/8"
    >
      {children}
    </button>
  );
}

/** Navigation buttons, the address bar with its star, and the app's own buttons. */
export function TopBar(props: TopBarProps) {
  const secure = props.address.startsWith('https://');
  return (
    <div className="flex h-11 shrink-0 items-center gap-1 border-b border-black/8 bg-white px-2">
      <BarButton title="Back" onClick={props.onBack}>
        <ArrowLeft size={17} aria-hidden />
      </BarButton>
      <BarButton title="Forward" onClick={props.onForward}>
        <ArrowRight size={17} aria-hidden />
      </BarButton>
      <BarButton title="Reload" onClick={props.onReload}>
        <RotateCw size={16} aria-hidden />
      </BarButton>
      <BarButton title="Home" onClick={props.onHome}>
        <Home size={16} aria-hidden />
      </BarButton>
      <label className="mx-1 flex h-8 min-w-0 flex-1 items-center gap-2 rounded-full bg-surface-grey px-3">
        {secure ? (
          <Lock size={13} className="shrink-0 text-green" aria-label="Secure address" />
        ) : (
          <Globe size={13} className="shrink-0 text-black/45" aria-label="Address" />
        )}
        <input
          data-testid="browser-address"
          aria-label="Address"
          placeholder="Search or type a URL"
          spellCheck={false}
          value={props.address}
          onChange={(event) => {
            props.onAddressChange(event.target.value);
          }}
          onFocus={(event) => {
            props.onAddressFocus(true);
            event.target.select();
          }}
          onBlur={() => {
            props.onAddressFocus(false);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              props.onGo();
              event.currentTarget.blur();
            }
          }}
          className="min-w-0 flex-1 border-none bg-transparent text-[13px] text-ink outline-none"
        />
        <button
          type="button"
          title={props.bookmarked ? 'Remove bookmark' : 'Bookmark this page'}
          aria-label={props.bookmarked ? 'Remove bookmark' : 'Bookmark this page'}
          aria-pressed={props.bookmarked}
          onClick={props.onToggleBookmark}
          className="flex cursor-pointer items-center border-none bg-transparent p-0 text-black/50"
        >
          <Star
            size={15}
            className={props.bookmarked ? 'fill-orange text-orange' : undefined}
            aria-hidden
          />
        </button>
      </label>
      <BarButton title="Find in page" onClick={props.onFind}>
        <Search size={16} aria-hidden />
      </BarButton>
      <BarButton title="Bookmarks" onClick={props.onBookmarks}>
        <Bookmark size={16} aria-hidden />
      </BarButton>
      <BarButton title="History" onClick={props.onHistory}>
        <History size={16} aria-hidden />
      </BarButton>
      <BarButton title="More options" onClick={props.onOptions}>
        <MoreHorizontal size={16} aria-hidden />
      </BarButton>
      <BarButton title="Close" onClick={props.onClose}>
        <X size={17} aria-hidden />
      </BarButton>
    </div>
  );
}
