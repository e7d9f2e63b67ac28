import { isPlainObject } from '../../lib/plain-object';

/** One entry of a folder listing or of search results. */
export interface FileItem {
  name: string;
  /** Absolute. */
  path: string;
  is_dir: boolean;
  /** Bytes; 0 when unknown. */
  size: number;
  /** Unix seconds; 0 when unknown. */
  modified: number;
}

export type SortField = 'name' | 'size' | 'type' | 'modified';
export type SortDirection = 'asc' | 'desc';

const finiteOrZero = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0;

/**
 * The agent's `items` as items: anything but a list reads as empty, and an
 * entry without a text `name` and `path` is dropped.
 */
export function readItems(items: unknown): FileItem[] {
  if (!Array.isArray(items)) return [];
  const result: FileItem[] = [];
  for (const entry of items) {
    if (!isPlainObject(entry)) continue;
    const { name, path } = entry;
    if (typeof name !== 'string' || typeof path !== 'string' || name === '' || path === '')
      continue;
    result.push({
      name,
      path,
      is_dir: entry.is_dir === true,
      size: finiteOrZero(entry.size),
      modified: finiteOrZero(entry.modified),
    });
  }
  return result;
}

/** The text after the last "." of a name, lower-cased; empty without a dot. */
export function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

const collator = new Intl.Collator();

function compareBy(field: SortField, a: FileItem, b: FileItem): number {
  switch (field) {
    case 'name':
      return collator.compare(a.name.toLowerCase(), b.name.toLowerCase());
    case 'size':
      return a.size - b.size;
    case 'type':
      return collator.compare(extensionOf(a.name), extensionOf(b.name));
    case 'modified':
      return a.modified - b.modified;
  }
}

/**
 * Folders first, then files, each group ordered by `field`; "desc" reverses
 * each group, folders staying first. Equal items keep the listing's order.
 */
export function sortItems(
  items: readonly FileItem[],
  field: SortField,
  direction: SortDirection,
): FileItem[] {
  const sign = direction === 'asc' ? 1 : -1;
  // The listing's index breaks ties, so "desc" keeps equal items in order too.
  return items
    .map((item, index) => ({ item, index }))
    .sort((a, b) => {
      if (a.item.is_dir !== b.item.is_dir) return a.item.is_dir ? -1 : 1;
      return sign * compareBy(field, a.item, b.item) || a.index - b.index;
    })
    .map(({ item }) => item);
}

export interface Selection {
  paths: ReadonlySet<string>;
  anchor: string | null;
}

/**
 * The selection after a click on `path`. A range click with an anchor, both in
 * `ordered`, selects everything between them and keeps the anchor; otherwise
 * toggle adds or removes the path, a plain click selects it alone, and the
 * path becomes the anchor.
 */
export function clickSelect(
  selection: Selection,
  path: string,
  ordered: readonly string[],
  mode: { toggle: boolean; range: boolean },
): Selection {
  if (mode.range && selection.anchor !== null) {
    const from = ordered.indexOf(selection.anchor);
    const to = ordered.indexOf(path);
    if (from >= 0 && to >= 0) {
      const [low, high] = from < to ? [from, to] : [to, from];
      return { paths: new Set(ordered.slice(low, high + 1)), anchor: selection.anchor };
    }
  }
  if (mode.toggle) {
    const paths = new Set(selection.paths);
    if (paths.has(path)) paths.delete(path);
    else paths.add(path);
    return { paths, anchor: path };
  }
  return { paths: new Set([path]), anchor: path };
}

const KB = 1024;

/** "512B", "1.5KB", "1.0MB", "2.0GB". */
export function formatSize(bytes: number): string {
  if (bytes < KB) return `${bytes}B`;
  if (bytes < KB ** 2) return `${(bytes / KB).toFixed(1)}KB`;
  if (bytes < KB ** 3) return `${(bytes / KB ** 2).toFixed(1)}MB`;
  return `${(bytes / KB ** 3).toFixed(1)}GB`;
}

/** The local date as YYYY-MM-DD; empty for an unknown time. */
export function formatDate(seconds: number): string {
  if (seconds <= 0) return '';
  const date = new Date(seconds * 1000);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

/** The list view's type column: the extension in capitals, else "Folder" or "File". */
export function typeLabel(item: Pick<FileItem, 'name' | 'is_dir'>): string {
  const extension = extensionOf(item.name);
  if (item.name.includes('.') && extension !== '') return extension.toUpperCase();
  return item.is_dir ? 'Folder' : 'File';
}

export type IconKind =
  'folder' | 'image' | 'text' | 'code' | 'music' | 'video' | 'archive' | 'file';

const KIND_BY_EXTENSION: Readonly<Record<string, { kind: IconKind; colour: string }>> = {
  png: { kind: 'image', colour: '#9C27B0' },
  jpg: { kind: 'image', colour: '#9C27B0' },
  jpeg: { kind: 'image', colour: '#9C27B0' },
  gif: { kind: 'image', colour: '#9C27B0' },
  bmp: { kind: 'image', colour: '#9C27B0' },
  webp: { kind: 'image', colour: '#9C27B0' },
  pdf: { kind: 'text', colour: '#F44336' },
  txt: { kind: 'text', colour: '#607D8B' },
  md: { kind: 'text', colour: '#607D8B' },
  dart: { kind: 'code', colour: '#2196F3' },
  py: { kind: 'code', colour: '#4CAF50' },
  js: { kind: 'code', colour: '#FF9800' },
  ts: { kind: 'code', colour: '#FF9800' },
  json: { kind: 'code', colour: '#607D8B' },
  yaml: { kind: 'code', colour: '#607D8B' },
  sh: { kind: 'code', colour: '#607D8B' },
  mp3: { kind: 'music', colour: '#FF4081' },
  wav: { kind: 'music', colour: '#FF4081' },
  flac: { kind: 'music', colour: '#FF4081' },
  mp4: { kind: 'video', colour: '#673AB7' },
  mkv: { kind: 'video', colour: '#673AB7' },
  avi: { kind: 'video', colour: '#607D8B' },
  zip: { kind: 'archive', colour: '#607D8B' },
  tar: { kind: 'archive', colour: '#607D8B' },
  gz: { kind: 'archive', colour: '#607D8B' },
  '7z': { kind: 'archive', colour: '#607D8B' },
};

/** The icon of an item and its colour. */
export function iconOf(item: Pick<FileItem, 'name' | 'is_dir'>): {
  kind: IconKind;
  colour: string;
} {
  if (item.is_dir) return { kind: 'folder', colour: '#4196FF' };
  return (
    (Object.hasOwn(KIND_BY_EXTENSION, extensionOf(item.name))
      ? KIND_BY_EXTENSION[extensionOf(item.name)]
      : undefined) ?? { kind: 'file', colour: '#607D8B' }
  );
}

const THUMBNAIL_EXTENSIONS = new Set(['png', 'jpg', 'jpeg', 'gif', 'bmp', 'webp']);

export function hasThumbnail(item: FileItem): boolean {
  return !item.is_dir && THUMBNAIL_EXTENSIONS.has(extensionOf(item.name));
}

/** The status bar's left text. */
export function statusText(
  items: readonly FileItem[],
  selected: ReadonlySet<string>,
  matches: number | null,
): string {
  if (matches !== null) return `Found ${matches} matches`;
  if (selected.size === 0) return `${items.length} items`;
  const size = items.filter((item) => selected.has(item.path)).reduce((sum, i) => sum + i.size, 0);
  return `${items.length} items · ${selected.size} selected (${formatSize(size)})`;
}

/** A path without its trailing "/" characters ("/" stays "/"). */
export function trimSlashes(path: string): string {
  const trimmed = path.replace(/\/+$/, '');
  return trimmed === '' ? '/' : trimmed;
}

/** The last segment of a path. */
export function lastSegment(path: string): string {
  const trimmed = trimSlashes(path);
  return trimmed.slice(trimmed.lastIndexOf('/') + 1);
}

/** The folder that holds `path` ("/" for a top-level entry). */
export function parentOf(path: string): string {
  const trimmed = trimSlashes(path);
  const cut = trimmed.lastIndexOf('/');
  return cut <= 0 ? '/' : trimmed.slice(0, cut);
}

/**
 * Whether a name can stand as one entry of a folder: not empty, not "." or
 * "..", no separator or NUL. A name that fails this would land elsewhere.
 */
export function isPlainName(name: string): boolean {
  return name !== '' && name !== '.' && name !== '..' && !/[/\\\0]/.test(name);
}

/** `folder`'s entry `name`; null when the name would leave the folder. */
export function childPath(folder: string, name: string): string | null {
  if (!isPlainName(name)) return null;
  const base = trimSlashes(folder);
  return base === '/' ? `/${name}` : `${base}/${name}`;
}

/** Whether a text typed into the search box is a path (else it is searched for). */
export function isTypedPath(text: string): boolean {
  return text.startsWith('/') || text.startsWith('~') || text.startsWith('.');
}

/**
 * A typed path made absolute: "~" is the home folder, a relative path starts
 * at `current`, and "." and ".." segments are resolved (".." stops at "/").
 */
export function resolveTypedPath(text: string, current: string, home: string): string {
  let absolute: string;
  if (text === '~' || text.startsWith('~/')) absolute = home + text.slice(1);
  else if (text.startsWith('/')) absolute = text;
  else absolute = `${current}/${text}`;
  const segments: string[] = [];
  for (const segment of absolute.split('/')) {
    if (segment === '' || segment === '.') continue;
    if (segment === '..') segments.pop();
    else segments.push(segment);
  }
  return `/${segments.join('/')}`;
}

/** The place whose folder is the longest text prefix of `current`. */
export function markedPlace<P extends { path: string }>(places: readonly P[], current: string) {
  let best: P | null = null;
  for (const place of places) {
    if (current.startsWith(place.path) && (!best || place.path.length > best.path.length)) {
      best = place;
    }
  }
  return best;
}

/** The UI-context line: the folder and the first three selected names. */
export function contextLine(current: string, selected: Iterable<string>): string {
  const names = [...selected].slice(0, 3).map(lastSegment);
  return `File Explorer at ${current}${names.length > 0 ? `, selected: ${names.join(', ')}` : ''}`;
}
