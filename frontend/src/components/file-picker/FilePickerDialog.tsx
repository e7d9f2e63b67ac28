import {
  ArrowUp,
  File,
  FileArchive,
  FileCode,
  FileText,
  Folder,
  Image,
  Music,
  Video,
  X,
  type LucideIcon,
} from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type MouseEvent } from 'react';
import { homeDir } from '../../platform/local-files';
import { listFolder } from './list-folder';
import {
  clickFile,
  emptySelection,
  entryLook,
  footerText,
  parentPath,
  placesOf,
  sizeText,
  visibleEntries,
  type EntryKind,
  type FileEntry,
  type Selection,
} from './picker-logic';

export interface FilePickerDialogProps {
  /** The picked paths, in the order they were picked. */
  onAttach: (paths: string[]) => void;
  onClose: () => void;
}

const ICONS: Record<EntryKind, LucideIcon> = {
  folder: Folder,
  image: Image,
  document: FileText,
  code: FileCode,
  music: Music,
  video: Video,
  archive: FileArchive,
  file: File,
};

/**
 * A modal for picking files to attach, listing folders through the agent so it shows what the
 * agent can reach. Files from several folders can be picked in one visit.
 */
export function FilePickerDialog({ onAttach, onClose }: FilePickerDialogProps) {
  const [currentPath, setCurrentPath] = useState('');
  const [items, setItems] = useState<FileEntry[]>([]);
  const [selection, setSelection] = useState<Selection>(emptySelection);
  const [filter, setFilter] = useState('');
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [home, setHome] = useState<string | null>(null);
  // Only the latest listing may change the dialog: an older one answering late is ignored.
  const listingRef = useRef(0);

  const list = useCallback(async (path: string) => {
    const listing = ++listingRef.current;
    setLoading(true);
    setError(null);
    const result = await listFolder(path);
    if (listing !== listingRef.current) return;
    if (result.ok) {
      setCurrentPath(result.path);
      setItems(result.items);
      setFilter('');
      setSelection((s) => ({ ...s, anchor: null }));
    } else {
      setError(result.error);
    }
    setLoading(false);
  }, []);

  useEffect(() => {
    let live = true;
    void homeDir()
      .catch(() => '/')
      .then((dir) => {
        if (!live) return;
        setHome(dir);
        void list(dir);
      });
    return () => {
      live = false;
      listingRef.current += 1;
    };
  }, [list]);

  const visible = visibleEntries(items, filter);
  const count = selection.paths.length;

  const attach = useCallback(() => {
    if (selection.paths.length > 0) onAttach([...selection.paths]);
  }, [onAttach, selection.paths]);

  // Enter and Escape work wherever the focus is while the dialog is open.
  const keysRef = useRef({ attach, onClose });
  useLayoutEffect(() => {
    keysRef.current = { attach, onClose };
  });
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        keysRef.current.attach();
      } else if (event.key === 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        keysRef.current.onClose();
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
    };
  }, []);

  const onEntryClick = (entry: FileEntry, event: MouseEvent) => {
    if (entry.is_dir) return;
    setSelection(
      clickFile(selection, entry.path, visible, {
        shift: event.shiftKey,
        toggle: event.ctrlKey || event.metaKey,
      }),
    );
  };

  let main;
  if (loading) {
    main = <div className={CENTRED}>Loading…</div>;
  } else if (error !== null) {
    main = (
      <div className={`${CENTRED} flex-col gap-2.5`}>
        <div role="alert" className="text-[#D32F2F]">
          {error}
        </div>
        <button
          type="button"
          onClick={() => {
            void list(currentPath);
          }}
          className={GREY_BUTTON}
        >
          Retry
        </button>
      </div>
    );
  } else if (visible.length === 0) {
    main = <div className={CENTRED}>Empty folder</div>;
  } else {
    main = (
      <div role="listbox" aria-label="Files" aria-multiselectable="true">
        {visible.map((entry) => {
          const look = entryLook(entry);
          const Icon = ICONS[look.kind];
          const selected = !entry.is_dir && selection.paths.includes(entry.path);
          const size = sizeText(entry);
          return (
            <div
              key={entry.path}
              role="option"
              aria-selected={selected}
              data-entry-path={entry.path}
              onClick={(event) => {
                onEntryClick(entry, event);
              }}
              onDoubleClick={() => {
                if (entry.is_dir) void list(entry.path);
              }}
              className={`flex cursor-pointer items-center gap-2.5 rounded-sm border px-2.5 py-1.5 select-none ${
                selected ? 'border-blue bg-blue/12' : 'border-transparent bg-transparent'
              }`}
            >
              <Icon size={18} color={look.color} aria-hidden="true" />
              <span
                className={`min-w-0 flex-1 truncate ${entry.is_dir ? 'font-semibold' : 'font-normal'}`}
              >
                {entry.name}
              </span>
              {size !== null && <span className="text-[12px] text-grey">{size}</span>}
            </div>
          );
        })}
      </div>
    );
  }

  return (
    <div
      data-file-picker
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/25"
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label="Attach files"
        className="flex h-[480px] max-h-full w-[720px] max-w-full flex-col overflow-hidden rounded-[14px] bg-white text-[14px] text-ink shadow-[0_20px_60px_rgba(0,0,0,0.25)]"
      >
        <header className="flex items-center gap-2 border-b border-black/8 px-3 py-2.5">
          <button
            type="button"
            aria-label="Parent folder"
            title="Parent folder"
            onClick={() => {
              void list(parentPath(currentPath));
            }}
            className={ICON_BUTTON}
          >
            <ArrowUp size={18} aria-hidden="true" />
          </button>
          {/* Cut at its start: the end of a long path is the part that tells folders apart. */}
          <div
            data-current-path
            title={currentPath}
            className="min-w-0 flex-1 truncate text-left text-[#3a3a3c] [direction:rtl]"
          >
            {`\u200E${currentPath}\u200E`}
          </div>
          <input
            aria-label="Filter"
            placeholder="Filter"
            value={filter}
            onChange={(event) => {
              setFilter(event.target.value);
            }}
            className="w-40 rounded-sm border border-black/15 px-2 py-[5px]"
          />
          <button
            type="button"
            aria-label="Close"
            title="Close"
            onClick={onClose}
            className={ICON_BUTTON}
          >
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        <div className="flex min-h-0 flex-1">
          <nav
            aria-label="Places"
            className="flex w-[150px] shrink-0 flex-col gap-0.5 border-r border-black/8 p-2"
          >
            {home !== null &&
              placesOf(home).map((place) => (
                <button
                  key={place.name}
                  type="button"
                  aria-current={place.path === currentPath ? 'true' : undefined}
                  onClick={() => {
                    void list(place.path);
                  }}
                  className={`${PLAIN_BUTTON} text-left ${
                    place.path === currentPath ? 'bg-blue/12 text-blue' : 'bg-transparent text-ink'
                  }`}
                >
                  {place.name}
                </button>
              ))}
          </nav>
          <div className="min-w-0 flex-1 overflow-y-auto p-2">{main}</div>
        </div>
        <footer className="flex items-center gap-2 border-t border-black/8 px-3 py-2.5">
          <span data-picker-footer className="flex-1 text-[12px] text-[#6e6e73]">
            {footerText(count)}
          </span>
          <button type="button" onClick={onClose} className={GREY_BUTTON}>
            Cancel
          </button>
          <button
            type="button"
            disabled={count === 0}
            onClick={attach}
            className={`${PLAIN_BUTTON} text-white ${count === 0 ? 'bg-blue/40' : 'bg-blue'}`}
          >
            {count > 0 ? `Attach (${String(count)})` : 'Attach'}
          </button>
        </footer>
      </div>
    </div>
  );
}

const CENTRED = 'flex h-full items-center justify-center text-[#6e6e73]';

// Each use names its own background, so no two background classes meet on one button.
const PLAIN_BUTTON = 'cursor-pointer rounded-sm border-none px-3 py-1.5';
const GREY_BUTTON = `${PLAIN_BUTTON} bg-black/5`;

const ICON_BUTTON = 'flex cursor-pointer rounded-sm border-none bg-transparent p-1.5 text-black/60';
