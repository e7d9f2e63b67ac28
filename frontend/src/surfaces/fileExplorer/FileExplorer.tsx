import {
  ArrowLeft,
  ArrowRight,
  ArrowUp,
  CircleAlert,
  Download,
  Eye,
  EyeOff,
  FileText,
  FolderPlus,
  House,
  Image,
  LayoutGrid,
  List,
  Minus,
  Monitor,
  Music,
  Sparkles,
  Video,
  X,
  type LucideIcon,
} from 'lucide-react';
import {
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type MouseEvent,
  type PointerEvent,
} from 'react';
import { isEditableTarget, ownsKeys } from '../../lib/key-targets';
import { setUiContext } from '../../lib/ui-context';
import { isInApp } from '../../platform/bridge';
import { homeDir } from '../../platform/local-files';
import { getStateClient } from '../../platform/state-client';
import { Dialog } from '../../ui/Dialog';
import { TextField } from '../../ui/TextField';
import { Toast } from '../../ui/Toast';
import { useToast } from '../../ui/useToast';
import type { SurfaceProps } from '../surface-contract';
import { ContextMenu } from './ExplorerMenus';
import {
  listLocal,
  listOrSearchRemote,
  performFileOp,
  readFileContext,
  type FileOp,
  type Listing,
} from './explorer-io';
import {
  childPath,
  clickSelect,
  contextLine,
  isPlainName,
  isTypedPath,
  lastSegment,
  markedPlace,
  parentOf,
  resolveTypedPath,
  sortItems,
  statusText,
  trimSlashes,
  type FileItem,
  type Selection,
  type SortDirection,
  type SortField,
} from './explorer-model';
import { FileListView } from './FileListView';
import { FileTile } from './FileTile';
import { TileGrid } from './TileGrid';

const TOAST_MS = 2500;
// The hover popup waits this long, so passing the pointer over tiles asks nothing.
const LENS_DELAY_MS = 800;
const WINDOW_WIDTH = 1100;
const LENS_WIDTH = 250;
const LENS_MAX_LEFT = 830;
const NAME_REFUSED = 'File name cannot contain / or \\';

interface Place {
  label: string;
  icon: LucideIcon;
  path: string;
}

function placesOf(home: string): Place[] {
  const inHome = (name: string) => childPath(home, name) ?? home;
  return [
    { label: 'Home', icon: House, path: home },
    { label: 'Desktop', icon: Monitor, path: inHome('Desktop') },
    { label: 'Documents', icon: FileText, path: inHome('Documents') },
    { label: 'Downloads', icon: Download, path: inHome('Downloads') },
    { label: 'Music', icon: Music, path: inHome('Music') },
    { label: 'Pictures', icon: Image, path: inHome('Pictures') },
    { label: 'Videos', icon: Video, path: inHome('Videos') },
  ];
}

type DialogState =
  | { kind: 'newFolder'; text: string }
  | { kind: 'rename'; item: FileItem; text: string }
  | { kind: 'delete'; paths: string[] };

type MenuState =
  | { kind: 'item'; item: FileItem; x: number; y: number }
  | { kind: 'background'; x: number; y: number };

interface HoverState {
  path: string;
  loading: boolean;
  text: string;
  x: number;
  y: number;
}

const NO_SELECTION: Selection = { paths: new Set(), anchor: null };

/** Keeps the latest value for listeners and async work that outlive a render. */
function useLatest<T>(value: T) {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}

/** The file explorer window: places, history, grid or list, selection and file operations. */
export default function FileExplorer(props: SurfaceProps<'fileExplorer'>) {
  const { initialPath, revealFile, previewFile, onPreviewFile, onAskAgent, onAnalyzeFile } = props;
  const { shown } = props;
  const [home, setHome] = useState<string | null>(null);
  const [current, setCurrent] = useState('');
  const [items, setItems] = useState<FileItem[]>([]);
  const [matches, setMatches] = useState<FileItem[] | null>(null);
  const [query, setQuery] = useState('');
  const [history, setHistory] = useState<{ entries: string[]; index: number }>({
    entries: [],
    index: 0,
  });
  const [selection, setSelection] = useState<Selection>(NO_SELECTION);
  const [clipboard, setClipboard] = useState<{ paths: string[]; cut: boolean }>({
    paths: [],
    cut: false,
  });
  const [view, setView] = useState<'grid' | 'list'>('grid');
  const [sortField, setSortField] = useState<SortField>('name');
  const [sortDirection, setSortDirection] = useState<SortDirection>('asc');
  const [showHidden, setShowHidden] = useState(false);
  const [highlighted, setHighlighted] = useState<ReadonlySet<string>>(new Set());
  const [hover, setHover] = useState<HoverState | null>(null);
  const [menu, setMenu] = useState<MenuState | null>(null);
  const [dialog, setDialog] = useState<DialogState | null>(null);
  const [dropTarget, setDropTarget] = useState<string | null>(null);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [toast, showToast] = useToast(TOAST_MS);
  const windowRef = useRef<HTMLDivElement>(null);
  const bodyRef = useRef<HTMLDivElement>(null);
  const loadSeq = useRef(0);
  const lensTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const dragged = useRef<string | null>(null);
  const mounted = useRef(true);

  const sorted = useMemo(
    () => sortItems(items, sortField, sortDirection),
    [items, sortField, sortDirection],
  );
  const ordered = useMemo(() => sorted.map((item) => item.path), [sorted]);
  const state = useLatest({
    current,
    home,
    showHidden,
    selection,
    clipboard,
    items,
    sorted,
    dialog,
  });

  useEffect(
    () => () => {
      mounted.current = false;
      clearTimeout(lensTimer.current);
    },
    [],
  );

  /** Lists a folder or searches; only the newest of overlapping loads is shown. */
  const loadLocation = async (text: string, hidden = state.current.showHidden) => {
    const seq = ++loadSeq.current;
    setLoading(true);
    setError(null);
    const { current: here, home: homePath } = state.current;
    let listing: Listing;
    if (isTypedPath(text) && isInApp()) {
      listing = await listLocal(resolveTypedPath(text, here || '/', homePath ?? '/'), hidden);
    } else {
      listing = await listOrSearchRemote(text, !isTypedPath(text), here, hidden);
    }
    if (!mounted.current || seq !== loadSeq.current) return;
    if (listing.kind === 'error') setError(listing.error);
    else if (listing.kind === 'matches') setMatches(listing.items);
    else {
      setCurrent(listing.path);
      setItems(listing.items);
      setMatches(null);
    }
    setLoading(false);
  };

  const reload = () => loadLocation(state.current.current);

  const goTo = (folder: string) => {
    setHighlighted(new Set());
    setSelection(NO_SELECTION);
    setHistory(({ entries, index }) => {
      const kept = entries.slice(0, index + 1);
      return { entries: [...kept, folder], index: kept.length };
    });
    void loadLocation(folder);
  };

  // Start: the home folder, the places, the first listing, the file to reveal or preview.
  useEffect(() => {
    let live = true;
    void homeDir().then((homePath) => {
      if (!live) return;
      const start = initialPath ?? homePath;
      state.current.home = homePath;
      setHome(homePath);
      setHistory({ entries: [start], index: 0 });
      void loadLocation(start);
      if (revealFile) setHighlighted(new Set([lastSegment(revealFile)]));
      if (previewFile) onPreviewFile({ name: lastSegment(previewFile), path: previewFile });
    });
    return () => {
      live = false;
    };
    // Once, when mounted: the desktop mounts a fresh explorer for new inputs.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    if (!current) return;
    setUiContext('fileExplorer', contextLine(current, selection.paths));
  }, [current, selection]);
  useEffect(
    () => () => {
      setUiContext('fileExplorer', null);
    },
    [],
  );

  const canGoUp = current !== '' && trimSlashes(current) !== '/' && current !== home;
  const goUp = () => {
    const { current: here, home: homePath } = state.current;
    if (here === '' || trimSlashes(here) === '/' || here === homePath) return;
    goTo(parentOf(here));
  };

  const moveInHistory = (step: number) => {
    const index = history.index + step;
    const entry = history.entries[index];
    if (entry === undefined) return;
    setHistory({ entries: history.entries, index });
    setSelection(NO_SELECTION);
    void loadLocation(entry);
  };

  const openItem = (item: FileItem) => {
    if (item.is_dir) goTo(item.path);
    else onPreviewFile({ name: item.name, path: item.path });
  };

  // --- File operations -------------------------------------------------------

  const runFileOp = async (op: FileOp, reloadAfter = true) => {
    const outcome = await performFileOp(op);
    if (!mounted.current) return outcome.ok;
    if (outcome.ok && reloadAfter) void reload();
    if (outcome.toast) showToast(outcome.toast.text, outcome.toast.error);
    return outcome.ok;
  };

  /** The names a folder holds now, read afresh; null (with an error toast) when it cannot be read. */
  const namesIn = async (folder: string): Promise<Set<string> | null> => {
    const listing = isInApp()
      ? await listLocal(folder, true)
      : await listOrSearchRemote(folder, false, folder, true);
    if (listing.kind !== 'folder') {
      showToast(`Error: ${listing.kind === 'error' ? listing.error : 'Failed'}`, true);
      return null;
    }
    return new Set(listing.items.map((item) => item.name));
  };

  /**
   * Moves or copies each source into `folder` under its own name, all at once,
   * then lists the current folder once. A destination that exists, equals its
   * source or would leave the folder is refused and nothing is written for it.
   */
  const transfer = async (
    tool: 'MOVE_FILE' | 'COPY_FILE',
    sources: readonly string[],
    folder: string,
  ) => {
    const taken = await namesIn(folder);
    if (!taken) return;
    const runs = sources.map((source) => {
      const name = lastSegment(source);
      const destination = childPath(folder, name);
      if (destination === null) {
        showToast(NAME_REFUSED, false);
        return Promise.resolve(false);
      }
      if (taken.has(name) || trimSlashes(destination) === trimSlashes(source)) {
        showToast(`Error: “${name}” already exists`, true);
        return Promise.resolve(false);
      }
      return runFileOp({ tool, args: { source, destination } }, false);
    });
    await Promise.all(runs);
    if (mounted.current) void reload();
  };

  const paste = async () => {
    const { clipboard: board, current: here } = state.current;
    if (board.paths.length === 0) return;
    if (board.cut) setClipboard({ paths: [], cut: false });
    await transfer(board.cut ? 'MOVE_FILE' : 'COPY_FILE', board.paths, here);
  };

  const createNamedFolder = async (text: string) => {
    const name = text.trim();
    if (name === '') return;
    const path = childPath(state.current.current, name);
    if (path === null) {
      showToast(NAME_REFUSED, false);
      return;
    }
    await runFileOp({ tool: 'CREATE_FOLDER', args: { path } });
  };

  const renameItem = async (item: FileItem, text: string) => {
    if (text === '' || text === item.name) return;
    if (!isPlainName(text)) {
      showToast(NAME_REFUSED, false);
      return;
    }
    const folder = parentOf(item.path);
    const taken = await namesIn(folder);
    if (!taken) return;
    if (taken.has(text)) {
      showToast(`Error: “${text}” already exists`, true);
      return;
    }
    const destination = childPath(folder, text);
    if (destination)
      await runFileOp({ tool: 'MOVE_FILE', args: { source: item.path, destination } });
  };

  const deletePaths = async (paths: readonly string[]) => {
    setSelection(NO_SELECTION);
    const [only] = paths;
    if (paths.length === 1 && only !== undefined) {
      await runFileOp({ tool: 'DELETE_FILE', args: { path: only } });
      return;
    }
    await Promise.all(
      paths.map((path) => runFileOp({ tool: 'DELETE_FILE', args: { path } }, false)),
    );
    if (mounted.current) void reload();
  };

  const dropOnto = (folder: FileItem) => {
    const source = dragged.current;
    dragged.current = null;
    setDropTarget(null);
    if (source === null || source === folder.path) return;
    const { selection: chosen } = state.current;
    const sources = (chosen.paths.has(source) ? [...chosen.paths] : [source]).filter(
      (path) => path !== folder.path,
    );
    setSelection(NO_SELECTION);
    void transfer('MOVE_FILE', sources, folder.path);
  };

  const editInCodeStudio = (item: FileItem) => {
    if (item.is_dir) return;
    getStateClient().dispatchLocalEvent({
      type: 'UI_COMMAND',
      payload: {
        action: 'open',
        surface: 'codeStudio',
        params: { projectPath: parentOf(item.path), initialFile: item.path },
      },
    });
  };

  const openRename = (item: FileItem) => {
    setDialog({ kind: 'rename', item, text: item.name });
  };

  // --- Keys ------------------------------------------------------------------

  const keyActions = useLatest({ openItem, paste, goUp, openRename, shown });
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const actions = keyActions.current;
      // Minimised, the window is out of sight: its keys would act on files unseen.
      if (!actions.shown) return;
      if (isEditableTarget(event.target) || ownsKeys(event.target)) return;
      const { selection: chosen, items: listed, dialog: open } = state.current;
      if (open) return;
      const selected = [...chosen.paths];
      const command = event.ctrlKey || event.metaKey;
      const letter = event.key.toLowerCase();
      if (command && (letter === 'c' || letter === 'x')) {
        if (selected.length > 0) setClipboard({ paths: selected, cut: letter === 'x' });
        return;
      }
      if (command && letter === 'v') {
        void actions.paste();
        return;
      }
      switch (event.key) {
        case 'Delete':
          if (selected.length > 0) setDialog({ kind: 'delete', paths: selected });
          break;
        case 'F2': {
          const item = listed.find((entry) => entry.path === selected[0]);
          if (selected.length === 1 && item) actions.openRename(item);
          break;
        }
        case 'Escape':
          setSelection(NO_SELECTION);
          setQuery('');
          break;
        case 'Enter': {
          const item = listed.find((entry) => entry.path === selected[0]);
          if (selected.length === 1 && item) actions.openItem(item);
          break;
        }
        case 'Backspace':
          event.preventDefault();
          actions.goUp();
          break;
      }
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, [keyActions, state]);

  // --- Pointer -----------------------------------------------------------------

  const pointInWindow = (event: { clientX: number; clientY: number }) => {
    const box = windowRef.current?.getBoundingClientRect();
    return { x: event.clientX - (box?.left ?? 0), y: event.clientY - (box?.top ?? 0) };
  };

  const clickItem = (item: FileItem, event: MouseEvent) => {
    setSelection((now) =>
      clickSelect(now, item.path, ordered, {
        toggle: event.ctrlKey || event.metaKey,
        range: event.shiftKey,
      }),
    );
  };

  const openItemMenu = (item: FileItem, event: MouseEvent) => {
    setMenu({ kind: 'item', item, ...pointInWindow(event) });
  };

  const enterTile = (item: FileItem, event: PointerEvent) => {
    clearTimeout(lensTimer.current);
    setHover({ path: item.path, loading: false, text: '', ...pointInWindow(event) });
    if (item.is_dir) return;
    lensTimer.current = setTimeout(() => {
      setHover((now) => (now?.path === item.path ? { ...now, loading: true, text: '' } : now));
      void readFileContext(item.path).then((text) => {
        if (!mounted.current) return;
        setHover((now) => {
          if (now?.path !== item.path) return now;
          return { ...now, loading: false, text: text ?? '' };
        });
      });
    }, LENS_DELAY_MS);
  };

  const leaveTile = (item: FileItem) => {
    clearTimeout(lensTimer.current);
    setHover((now) => (now?.path === item.path ? null : now));
  };

  const dragStart = useRef<{ x: number; y: number; from: { x: number; y: number } } | null>(null);
  const onHeaderDown = (event: PointerEvent<HTMLDivElement>) => {
    if ((event.target as Element).closest('button, input')) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    dragStart.current = { x: event.clientX, y: event.clientY, from: offset };
  };
  const onHeaderMove = (event: PointerEvent<HTMLDivElement>) => {
    const start = dragStart.current;
    if (!start) return;
    setOffset({
      x: start.from.x + event.clientX - start.x,
      y: start.from.y + event.clientY - start.y,
    });
  };
  const onHeaderUp = () => {
    dragStart.current = null;
  };

  // --- Drawing -----------------------------------------------------------------

  const menuTargets = (item: FileItem) =>
    selection.paths.has(item.path) ? [...selection.paths] : [item.path];
  const pasteAction = clipboard.paths.length > 0 ? () => void paste() : null;
  const cutPaths = new Set(clipboard.cut ? clipboard.paths : []);
  const places = home === null ? [] : placesOf(home);
  const marked = markedPlace(places, current);
  const searching = matches !== null;

  const revealed = sorted.findIndex((item) => highlighted.has(item.name));
  const revealIndex = revealed === -1 ? null : revealed;

  const tile = (item: FileItem, match: boolean) => (
    <FileTile
      key={`${match ? 'm' : 'f'}${item.path}`}
      item={item}
      currentPath={current}
      match={match}
      selected={selection.paths.has(item.path)}
      highlighted={highlighted.has(item.name)}
      hovered={hover?.path === item.path}
      cut={cutPaths.has(item.path)}
      dropTarget={dropTarget === item.path}
      onClick={clickItem}
      onOpen={openItem}
      onMenu={openItemMenu}
      onEnter={enterTile}
      onLeave={leaveTile}
      onDragStart={(source) => {
        dragged.current = source.path;
      }}
      onDragOver={(folder) => {
        setDropTarget(folder?.path ?? null);
      }}
      onDrop={dropOnto}
    />
  );

  return (
    <div
      className="pointer-events-none absolute inset-0"
      style={{ zIndex: props.zIndex }}
      data-surface="fileExplorer"
    >
      <div
        ref={windowRef}
        role="dialog"
        aria-label="File Explorer"
        className="pointer-events-auto absolute top-1/2 left-1/2 flex flex-col overflow-hidden rounded-xl border-[1.5px] border-white/60 bg-white/70 font-inter shadow-2xl backdrop-blur-[25px]"
        style={{
          width: WINDOW_WIDTH,
          height: 680,
          maxWidth: '100%',
          maxHeight: '100%',
          transform: `translate(calc(-50% + ${offset.x}px), calc(-50% + ${offset.y}px))`,
        }}
        onPointerDownCapture={() => {
          props.onFocus();
        }}
        onClick={() => {
          setMenu(null);
        }}
      >
        <div
          className="flex shrink-0 cursor-grab items-center gap-2 px-4 py-3"
          data-window-handle
          onPointerDown={onHeaderDown}
          onPointerMove={onHeaderMove}
          onPointerUp={onHeaderUp}
          onPointerCancel={onHeaderUp}
        >
          <RoundButton
            label="Back"
            Icon={ArrowLeft}
            onClick={() => {
              moveInHistory(-1);
            }}
            enabled={history.index > 0}
          />
          <RoundButton
            label="Forward"
            Icon={ArrowRight}
            onClick={() => {
              moveInHistory(1);
            }}
            enabled={history.index < history.entries.length - 1}
          />
          <RoundButton label="Parent folder" Icon={ArrowUp} onClick={goUp} enabled={canGoUp} />
          <RoundButton
            label={showHidden ? 'Hide hidden files' : 'Show hidden files'}
            Icon={showHidden ? Eye : EyeOff}
            colour={showHidden ? '#536DFE' : '#8E8E93'}
            onClick={() => {
              const next = !showHidden;
              setShowHidden(next);
              void loadLocation(current, next);
            }}
          />
          <form
            className="flex min-w-0 flex-1 items-center gap-2 rounded-full bg-white/70 px-3 py-1.5"
            onSubmit={(event) => {
              event.preventDefault();
              void loadLocation(query);
            }}
          >
            <Sparkles size={16} color="#7C4DFF" aria-hidden="true" />
            <input
              aria-label="Ask Agent or Search"
              placeholder="Ask Agent or Search..."
              value={query}
              onChange={(event) => {
                setQuery(event.target.value);
              }}
              className="min-w-0 flex-1 bg-transparent text-sm text-ink outline-none"
            />
            <button type="submit" className="text-[13px] font-semibold text-blue">
              Search
            </button>
          </form>
          <RoundButton
            label={view === 'grid' ? 'List view' : 'Grid view'}
            Icon={view === 'grid' ? List : LayoutGrid}
            onClick={() => {
              setView(view === 'grid' ? 'list' : 'grid');
            }}
          />
          <RoundButton
            label="New folder"
            Icon={FolderPlus}
            onClick={() => {
              setDialog({ kind: 'newFolder', text: 'New Folder' });
            }}
          />
          <RoundButton label="Minimize" Icon={Minus} onClick={props.onMinimize} />
          <RoundButton label="Close" Icon={X} onClick={props.onClose} />
        </div>

        <div className="flex min-h-0 flex-1">
          <nav className="w-[180px] shrink-0 px-3 py-2" aria-label="Places">
            <h2 className="px-2 pb-2 text-xs font-semibold text-grey">Places</h2>
            {places.map((place) => {
              const active = marked === place;
              return (
                <button
                  key={place.label}
                  type="button"
                  aria-current={active || undefined}
                  className={`flex w-full items-center gap-2 rounded-sm px-2 py-1.5 text-left text-[13px] ${
                    active ? 'bg-[rgba(0,122,255,0.15)] font-bold text-blue' : 'text-ink'
                  }`}
                  onClick={() => {
                    goTo(place.path);
                  }}
                >
                  <place.icon size={16} aria-hidden="true" />
                  {place.label}
                </button>
              );
            })}
          </nav>
          <div
            ref={bodyRef}
            className="min-h-0 flex-1 overflow-auto px-4 py-2"
            data-testid="explorer-body"
            onContextMenu={(event) => {
              if (view !== 'grid') return;
              event.preventDefault();
              setMenu({ kind: 'background', ...pointInWindow(event) });
            }}
            onClick={() => {
              setMenu(null);
            }}
          >
            {loading ? (
              <p className="p-6 text-sm text-grey">Loading…</p>
            ) : error !== null ? (
              <div className="flex flex-col items-center gap-3 p-10 text-center">
                <CircleAlert size={48} color="#FF5252" aria-hidden="true" />
                <p className="text-sm text-red" role="alert">
                  {error}
                </p>
                <button
                  type="button"
                  className="rounded-full bg-blue px-4 py-1.5 text-sm text-white"
                  onClick={() => void reload()}
                >
                  Retry
                </button>
              </div>
            ) : view === 'list' ? (
              <FileListView
                items={sorted}
                selected={selection.paths}
                cutPaths={cutPaths}
                sortField={sortField}
                sortDirection={sortDirection}
                onSort={(field) => {
                  if (field === sortField)
                    setSortDirection(sortDirection === 'asc' ? 'desc' : 'asc');
                  else {
                    setSortField(field);
                    setSortDirection('asc');
                  }
                }}
                onClick={clickItem}
                onOpen={openItem}
                onMenu={openItemMenu}
              />
            ) : (
              <>
                {searching && matches.length > 0 && (
                  <>
                    <h3 className="py-2 text-xs font-semibold text-grey">Matches</h3>
                    <div className="grid grid-cols-[repeat(auto-fill,minmax(140px,1fr))] gap-3">
                      {matches.map((item) => tile(item, true))}
                    </div>
                    <hr className="my-3 border-black/10" />
                  </>
                )}
                <h3 className="py-2 text-xs font-semibold text-grey">
                  {searching ? 'Other files in this folder' : 'Files'}
                </h3>
                <TileGrid
                  items={sorted}
                  className="grid grid-cols-[repeat(auto-fill,minmax(120px,1fr))] gap-3"
                  scroller={bodyRef}
                  revealIndex={revealIndex}
                  renderTile={(item) => tile(item, false)}
                />
              </>
            )}
          </div>
        </div>

        <div className="flex shrink-0 items-center justify-between border-t border-black/5 px-4 py-2 text-xs text-grey">
          <span data-testid="explorer-status">
            {statusText(items, selection.paths, matches === null ? null : matches.length)}
          </span>
          <span className="flex items-center gap-1 text-[11px] font-bold text-blue">
            <Sparkles size={12} aria-hidden="true" /> Project Lens Active
          </span>
        </div>

        {hover && view === 'grid' && (hover.loading || hover.text !== '') && (
          <div
            className="pointer-events-none absolute z-10 rounded-md bg-white p-3 shadow-xl"
            style={{
              width: LENS_WIDTH,
              left: Math.min(hover.x + 20, LENS_MAX_LEFT),
              top: hover.y + 20,
            }}
          >
            <div className="mb-1 flex items-center gap-1 text-[10px] font-bold tracking-wide text-grey uppercase">
              <Sparkles size={12} color="#007AFF" aria-hidden="true" /> Agent Lens
            </div>
            <p className="line-clamp-5 text-xs whitespace-pre-wrap text-ink">
              {hover.loading ? '…' : hover.text}
            </p>
          </div>
        )}

        {menu && (
          <ContextMenu
            x={menu.x}
            y={menu.y}
            onDone={() => {
              setMenu(null);
            }}
            content={
              menu.kind === 'background'
                ? {
                    kind: 'background',
                    newFolder: () => {
                      setDialog({ kind: 'newFolder', text: 'New Folder' });
                    },
                    paste: pasteAction,
                  }
                : {
                    kind: 'item',
                    actions: {
                      askAgent: () => {
                        onAskAgent(menu.item.path);
                      },
                      summarize: () => {
                        onAnalyzeFile(menu.item.path);
                      },
                      whatChanged: () => {
                        onAskAgent(`What changed in this file recently? ${menu.item.path}`);
                      },
                      open: () => {
                        openItem(menu.item);
                      },
                      editInCodeStudio: () => {
                        editInCodeStudio(menu.item);
                      },
                      rename: () => {
                        openRename(menu.item);
                      },
                      cut: () => {
                        setClipboard({ paths: menuTargets(menu.item), cut: true });
                      },
                      copy: () => {
                        setClipboard({ paths: menuTargets(menu.item), cut: false });
                      },
                      paste: pasteAction,
                      remove: () => {
                        setDialog({ kind: 'delete', paths: menuTargets(menu.item) });
                      },
                    },
                  }
            }
          />
        )}

        <Toast toast={toast} />
      </div>

      <ExplorerDialog
        dialog={dialog}
        onChange={setDialog}
        onConfirm={(done) => {
          setDialog(null);
          if (done.kind === 'newFolder') void createNamedFolder(done.text);
          else if (done.kind === 'rename') void renameItem(done.item, done.text);
          else void deletePaths(done.paths);
        }}
      />
    </div>
  );
}

function ExplorerDialog({
  dialog,
  onChange,
  onConfirm,
}: {
  dialog: DialogState | null;
  onChange: (next: DialogState | null) => void;
  onConfirm: (done: DialogState) => void;
}) {
  const title =
    dialog?.kind === 'newFolder' ? 'New Folder' : dialog?.kind === 'rename' ? 'Rename' : 'Delete?';
  const confirm =
    dialog?.kind === 'newFolder' ? 'Create' : dialog?.kind === 'rename' ? 'Rename' : 'Delete';
  const deleteLabel =
    dialog?.kind === 'delete'
      ? dialog.paths.length === 1
        ? lastSegment(dialog.paths[0] ?? '')
        : `${dialog.paths.length} items`
      : '';
  return (
    <Dialog
      open={dialog !== null}
      label={title}
      onClose={() => {
        onChange(null);
      }}
      className="w-[360px] rounded-lg bg-white p-5 shadow-xl"
    >
      {dialog && (
        <form
          onSubmit={(event) => {
            event.preventDefault();
            onConfirm(dialog);
          }}
        >
          <h2 className="mb-3 text-lg font-bold text-ink">{title}</h2>
          {dialog.kind === 'delete' ? (
            <p className="text-sm text-ink">Permanently delete {deleteLabel}?</p>
          ) : (
            <TextField
              aria-label={dialog.kind === 'newFolder' ? 'Folder name' : 'New name'}
              placeholder="Folder name"
              value={dialog.text}
              autoFocus
              onChange={(text) => {
                onChange({ ...dialog, text });
              }}
            />
          )}
          <div className="mt-4 flex justify-end gap-3 text-sm font-semibold">
            <button
              type="button"
              className="text-grey"
              onClick={() => {
                onChange(null);
              }}
            >
              Cancel
            </button>
            <button
              type="submit"
              className={dialog.kind === 'delete' ? 'text-[#FF3B30]' : 'text-blue'}
            >
              {confirm}
            </button>
          </div>
        </form>
      )}
    </Dialog>
  );
}

function RoundButton({
  label,
  Icon,
  onClick,
  enabled = true,
  colour,
}: {
  label: string;
  Icon: LucideIcon;
  onClick: () => void;
  enabled?: boolean;
  colour?: string;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      disabled={!enabled}
      onClick={onClick}
      className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-white/60 text-ink disabled:opacity-30"
    >
      <Icon size={16} color={colour} />
    </button>
  );
}
