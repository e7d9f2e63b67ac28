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

const BLUE = '#007AFF';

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
    main = <div style={centred}>Loading…</div>;
  } else if (error !== null) {
    main = (
      <div style={{ ...centred, flexDirection: 'column', gap: 10 }}>
        <div role="alert" style={{ color: '#D32F2F' }}>
          {error}
        </div>
        <button
          type="button"
          onClick={() => {
            void list(currentPath);
          }}
          style={plainButton}
        >
          Retry
        </button>
      </div>
    );
  } else if (visible.length === 0) {
    main = <div style={centred}>Empty folder</div>;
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
              style={{
                display: 'flex',
                alignItems: 'center',
                gap: 10,
                padding: '6px 10px',
                borderRadius: 8,
                cursor: 'pointer',
                userSelect: 'none',
                border: `1px solid ${selected ? BLUE : 'transparent'}`,
                background: selected ? 'rgba(0,122,255,0.12)' : 'transparent',
              }}
            >
              <Icon size={18} color={look.color} aria-hidden="true" />
              <span
                style={{
                  flex: 1,
                  minWidth: 0,
                  overflow: 'hidden',
                  textOverflow: 'ellipsis',
                  whiteSpace: 'nowrap',
                  fontWeight: entry.is_dir ? 600 : 400,
                }}
              >
                {entry.name}
              </span>
              {size !== null && <span style={{ color: '#8e8e93', fontSize: 12 }}>{size}</span>}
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
      style={{
        position: 'fixed',
        inset: 0,
        zIndex: 50,
        background: 'rgba(0,0,0,0.25)',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label="Attach files"
        style={{
          width: 720,
          height: 480,
          maxWidth: '100%',
          maxHeight: '100%',
          background: '#fff',
          borderRadius: 14,
          boxShadow: '0 20px 60px rgba(0,0,0,0.25)',
          display: 'flex',
          flexDirection: 'column',
          overflow: 'hidden',
          color: '#1d1d1f',
          fontSize: 14,
        }}
      >
        <header
          style={{
            display: 'flex',
            alignItems: 'center',
            gap: 8,
            padding: '10px 12px',
            borderBottom: '1px solid rgba(0,0,0,0.08)',
          }}
        >
          <button
            type="button"
            aria-label="Parent folder"
            title="Parent folder"
            onClick={() => {
              void list(parentPath(currentPath));
            }}
            style={iconButton}
          >
            <ArrowUp size={18} aria-hidden="true" />
          </button>
          {/* Cut at its start: the end of a long path is the part that tells folders apart. */}
          <div
            data-current-path
            title={currentPath}
            style={{
              flex: 1,
              minWidth: 0,
              overflow: 'hidden',
              textOverflow: 'ellipsis',
              whiteSpace: 'nowrap',
              direction: 'rtl',
              textAlign: 'left',
              color: '#3a3a3c',
            }}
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
            style={{
              width: 160,
              padding: '5px 8px',
              borderRadius: 8,
              border: '1px solid rgba(0,0,0,0.15)',
            }}
          />
          <button
            type="button"
            aria-label="Close"
            title="Close"
            onClick={onClose}
            style={iconButton}
          >
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        <div style={{ flex: 1, display: 'flex', minHeight: 0 }}>
          <nav
            aria-label="Places"
            style={{
              width: 150,
              flexShrink: 0,
              padding: 8,
              borderRight: '1px solid rgba(0,0,0,0.08)',
              display: 'flex',
              flexDirection: 'column',
              gap: 2,
            }}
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
                  style={{
                    ...plainButton,
                    textAlign: 'left',
                    background: place.path === currentPath ? 'rgba(0,122,255,0.12)' : 'transparent',
                    color: place.path === currentPath ? BLUE : '#1d1d1f',
                  }}
                >
                  {place.name}
                </button>
              ))}
          </nav>
          <div style={{ flex: 1, minWidth: 0, overflowY: 'auto', padding: 8 }}>{main}</div>
        </div>
        <footer
          style={{
            display: 'flex',
            alignItems: 'center',
            gap: 8,
            padding: '10px 12px',
            borderTop: '1px solid rgba(0,0,0,0.08)',
          }}
        >
          <span data-picker-footer style={{ flex: 1, color: '#6e6e73', fontSize: 12 }}>
            {footerText(count)}
          </span>
          <button type="button" onClick={onClose} style={plainButton}>
            Cancel
          </button>
          <button
            type="button"
            disabled={count === 0}
            onClick={attach}
            style={{
              ...plainButton,
              background: count === 0 ? 'rgba(0,122,255,0.4)' : BLUE,
              color: '#fff',
            }}
          >
            {count > 0 ? `Attach (${String(count)})` : 'Attach'}
          </button>
        </footer>
      </div>
    </div>
  );
}

const centred = {
  height: '100%',
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
  color: '#6e6e73',
} as const;

const plainButton = {
  border: 'none',
  borderRadius: 8,
  padding: '6px 12px',
  cursor: 'pointer',
  background: 'rgba(0,0,0,0.05)',
  font: 'inherit',
} as const;

const iconButton = {
  border: 'none',
  background: 'transparent',
  cursor: 'pointer',
  padding: 6,
  borderRadius: 8,
  display: 'flex',
  color: 'rgba(0,0,0,0.6)',
} as const;
