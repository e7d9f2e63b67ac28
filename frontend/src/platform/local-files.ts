import { invoke, isInApp } from './bridge';
import { toBytes } from './bytes';

/** An entry of `readDir`. */
export interface DirEntry {
  name: string;
  isDirectory: boolean;
  isFile: boolean;
}

/** An entry of `readDirDetailed`. */
export interface DetailedEntry {
  name: string;
  /** The listed directory, a separator and the name. */
  path: string;
  is_dir: boolean;
  /** Bytes; 0 when unknown. */
  size: number;
  /** Seconds since 1970, rounded down; 0 when unknown. */
  modified: number;
}

interface RawDirEntry {
  name?: string | null;
  isDirectory?: boolean;
  isFile?: boolean;
}

interface RawFileInfo {
  size?: number | null;
  /** Milliseconds since 1970. */
  mtime?: number | string | null;
}

// The path plugin's number for the home directory.
const HOME_DIRECTORY = 21;

function listDir(path: string): Promise<RawDirEntry[]> {
  return invoke<RawDirEntry[]>('plugin:fs|read_dir', { path });
}

function stat(path: string): Promise<RawFileInfo> {
  return invoke<RawFileInfo>('plugin:fs|stat', { path });
}

function finiteOrZero(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

function modifiedSeconds(mtime: RawFileInfo['mtime']): number {
  const ms = typeof mtime === 'string' ? Date.parse(mtime) : mtime;
  return Math.floor(finiteOrZero(ms) / 1000);
}

/** Lists a directory in the plugin's order; [] outside the application. Rejects with the plugin's text. */
export async function readDir(path: string): Promise<DirEntry[]> {
  if (!isInApp()) {
    return [];
  }
  const entries = await listDir(path);
  return entries.map((entry) => ({
    name: entry.name ?? '',
    isDirectory: entry.isDirectory === true,
    isFile: entry.isFile === true,
  }));
}

/**
 * Lists a directory with each entry's size and modification time, asked for
 * all entries at once. An entry whose information cannot be read keeps 0 for
 * both; only a failed listing rejects. [] outside the application.
 */
export async function readDirDetailed(path: string): Promise<DetailedEntry[]> {
  if (!isInApp()) {
    return [];
  }
  const entries = await listDir(path);
  const separator = path.endsWith('/') || path.endsWith('\\') ? '' : '/';
  return Promise.all(
    entries.map(async (entry) => {
      const name = entry.name ?? '';
      const entryPath = path + separator + name;
      let size = 0;
      let modified = 0;
      try {
        const info = await stat(entryPath);
        size = finiteOrZero(info.size);
        modified = modifiedSeconds(info.mtime);
      } catch {
        // A dangling link or a refused path: listed, with nothing known about it.
      }
      return { name, path: entryPath, is_dir: entry.isDirectory === true, size, modified };
    }),
  );
}

/** Creates a folder and its missing parents; does nothing outside the application. */
export async function createFolder(path: string): Promise<void> {
  if (isInApp()) {
    await invoke('plugin:fs|mkdir', { path, options: { recursive: true } });
  }
}

/** Removes a file, or a folder with its contents; does nothing outside the application. */
export async function removePath(path: string): Promise<void> {
  if (isInApp()) {
    await invoke('plugin:fs|remove', { path, options: { recursive: true } });
  }
}

/** Renames or moves a path; does nothing outside the application. */
export async function renamePath(oldPath: string, newPath: string): Promise<void> {
  if (isInApp()) {
    await invoke('plugin:fs|rename', { oldPath, newPath });
  }
}

/** Copies a file; does nothing outside the application. */
export async function copyPath(fromPath: string, toPath: string): Promise<void> {
  if (isInApp()) {
    await invoke('plugin:fs|copy_file', { fromPath, toPath });
  }
}

/** Reads a file as UTF-8 text; the empty text outside the application. Rejects when it cannot be read. */
export async function readTextFile(path: string): Promise<string> {
  if (!isInApp()) {
    return '';
  }
  const content = await invoke('plugin:fs|read_text_file', { path });
  return typeof content === 'string' ? content : new TextDecoder().decode(toBytes(content));
}

/** Reads a file's bytes; an empty array outside the application. Rejects when it cannot be read. */
export async function readBinaryFile(path: string): Promise<Uint8Array> {
  if (!isInApp()) {
    return new Uint8Array();
  }
  return toBytes(await invoke('plugin:fs|read_file', { path }));
}

/** A file's size in bytes; 0 when absent, unreadable or outside the application. */
export async function fileSize(path: string): Promise<number> {
  if (!isInApp()) {
    return 0;
  }
  try {
    return finiteOrZero((await stat(path)).size);
  } catch {
    return 0;
  }
}

/** The user's home directory; "/" outside the application. */
export async function homeDir(): Promise<string> {
  if (!isInApp()) {
    return '/';
  }
  return invoke<string>('plugin:path|resolve_directory', { directory: HOME_DIRECTORY });
}

/**
 * The URL under which the web view loads a local file: "asset://localhost/"
 * and the path as one encoded component (its slashes too). Outside the
 * application the path itself.
 */
export function assetUrl(path: string): Promise<string> {
  return Promise.resolve(isInApp() ? `asset://localhost/${encodeURIComponent(path)}` : path);
}
