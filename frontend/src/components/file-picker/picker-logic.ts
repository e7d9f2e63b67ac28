/** One entry of a folder as the agent's LIST_FILES tool returns it. */
export interface FileEntry {
  name: string;
  path: string;
  is_dir: boolean;
  size?: number;
}

/** The picked files (paths in the order they were added) and the start of Shift ranges. */
export interface Selection {
  paths: string[];
  anchor: string | null;
}

export const emptySelection: Selection = { paths: [], anchor: null };

export interface ClickKeys {
  shift: boolean;
  /** Ctrl, or Cmd on a Mac. */
  toggle: boolean;
}

/** The entries shown: those whose name holds the filter text, folders first, by name. */
export function visibleEntries(items: readonly FileEntry[], filter: string): FileEntry[] {
  const wanted = filter.trim().toLowerCase();
  const kept =
    wanted === '' ? [...items] : items.filter((i) => i.name.toLowerCase().includes(wanted));
  return kept.sort((a, b) => {
    if (a.is_dir !== b.is_dir) return a.is_dir ? -1 : 1;
    return a.name.toLowerCase().localeCompare(b.name.toLowerCase());
  });
}

/**
 * The selection after a click on the file `clicked`. Shift with an anchor, both shown, takes
 * the shown files between them (added to the selection with Ctrl/Cmd, else alone) and keeps
 * the anchor; any other click makes the file the anchor and toggles it (Ctrl/Cmd) or picks
 * it alone.
 */
export function clickFile(
  selection: Selection,
  clicked: string,
  visible: readonly FileEntry[],
  keys: ClickKeys,
): Selection {
  const files = visible.filter((e) => !e.is_dir).map((e) => e.path);
  const from = selection.anchor === null ? -1 : files.indexOf(selection.anchor);
  const to = files.indexOf(clicked);
  if (keys.shift && from !== -1 && to !== -1) {
    const range = files.slice(Math.min(from, to), Math.max(from, to) + 1);
    const paths = keys.toggle
      ? [...selection.paths, ...range.filter((p) => !selection.paths.includes(p))]
      : range;
    return { paths, anchor: selection.anchor };
  }
  if (keys.toggle) {
    const paths = selection.paths.includes(clicked)
      ? selection.paths.filter((p) => p !== clicked)
      : [...selection.paths, clicked];
    return { paths, anchor: clicked };
  }
  return { paths: [clicked], anchor: clicked };
}

const KIB = 1024;

/** The size shown beside a file: bytes, KB, MB or GB with one decimal; none for folders. */
export function sizeText(entry: FileEntry): string | null {
  if (entry.is_dir) return null;
  const bytes = typeof entry.size === 'number' && Number.isFinite(entry.size) ? entry.size : 0;
  if (bytes < KIB) return `${String(bytes)}B`;
  if (bytes < KIB ** 2) return `${(bytes / KIB).toFixed(1)}KB`;
  if (bytes < KIB ** 3) return `${(bytes / KIB ** 2).toFixed(1)}MB`;
  return `${(bytes / KIB ** 3).toFixed(1)}GB`;
}

/** The folder above `path`: its trailing "/" removed, its last part dropped; "/" at the top. */
export function parentPath(path: string): string {
  const trimmed = path.replace(/\/+$/, '');
  const cut = trimmed.slice(0, trimmed.lastIndexOf('/'));
  return cut === '' ? '/' : cut;
}

export type EntryKind =
  'folder' | 'image' | 'document' | 'code' | 'music' | 'video' | 'archive' | 'file';

const KINDS: [EntryKind, string, readonly string[]][] = [
  ['image', '#9C27B0', ['png', 'jpg', 'jpeg', 'gif', 'bmp', 'webp', 'svg']],
  ['document', '#F44336', ['pdf']],
  ['document', '#607D8B', ['txt', 'md', 'docx', 'doc']],
  ['code', '#FF9800', ['py', 'js', 'ts', 'tsx', 'json', 'yaml', 'sh', 'rs', 'dart']],
  ['music', '#FF4081', ['mp3', 'wav', 'flac']],
  ['video', '#673AB7', ['mp4', 'mkv', 'avi', 'mov']],
  ['archive', '#607D8B', ['zip', 'tar', 'gz', '7z']],
];

/** The icon kind and colour of an entry, by folder or by the name's extension. */
export function entryLook(entry: FileEntry): { kind: EntryKind; color: string } {
  if (entry.is_dir) return { kind: 'folder', color: '#4196FF' };
  const dot = entry.name.lastIndexOf('.');
  const extension = dot === -1 ? '' : entry.name.slice(dot + 1).toLowerCase();
  const found = KINDS.find(([, , extensions]) => extensions.includes(extension));
  return found ? { kind: found[0], color: found[1] } : { kind: 'file', color: '#607D8B' };
}

/** The shortcuts beside the folders: the home directory and four folders in it. */
export function placesOf(home: string): { name: string; path: string }[] {
  const base = home.endsWith('/') && home !== '/' ? home.slice(0, -1) : home;
  const inside = (name: string) => (base === '/' ? `/${name}` : `${base}/${name}`);
  return [
    { name: 'Home', path: home },
    ...['Desktop', 'Documents', 'Downloads', 'Pictures'].map((name) => ({
      name,
      path: inside(name),
    })),
  ];
}

/** The footer's line: how many files are picked, or how picking works. */
export function footerText(count: number): string {
  if (count === 0) return 'Click a file · ⌘/Ctrl-click to multi-select · Shift-click for a range';
  return `${String(count)} file${count > 1 ? 's' : ''} selected`;
}
