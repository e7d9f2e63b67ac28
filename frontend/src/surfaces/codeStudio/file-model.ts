import { createStore, type Store } from '../../lib/store';
import { isPlainObject } from '../../lib/plain-object';
import { errorOf, isOk } from './code-api';
import { reportError, type CopilotStore } from './copilot-store';
import type { SessionLink } from './session-link';

/** A node of the project's tree, as the agent sends it. */
export interface TreeNode {
  name: string;
  path: string;
  dir: boolean;
  children: readonly TreeNode[];
}

/** One tab: a file's text as edited here, and whether it differs from what was saved. */
export interface OpenFile {
  path: string;
  content: string;
  dirty: boolean;
}

export interface FilesState {
  /** The root node; null until the first tree answer. */
  tree: TreeNode | null;
  /** In the order the files were opened; a path at most once. */
  tabs: readonly OpenFile[];
  active: string | null;
  expanded: ReadonlySet<string>;
}

// A tree deeper than this is cut: the view draws every level it gets.
const MAX_TREE_DEPTH = 64;

/** The agent's tree node, with every child that is not an object with a text `path` skipped. */
export function treeFromReply(value: unknown, depth = 0): TreeNode | null {
  if (!isPlainObject(value) || typeof value.path !== 'string') return null;
  const children =
    Array.isArray(value.children) && depth < MAX_TREE_DEPTH
      ? (value.children as unknown[]).flatMap((child) => {
          const node = treeFromReply(child, depth + 1);
          return node ? [node] : [];
        })
      : [];
  return {
    name: typeof value.name === 'string' ? value.name : (value.path.split('/').pop() ?? ''),
    path: value.path,
    dir: value.dir === true,
    children,
  };
}

/**
 * The tabs without `path`. The active tab closed hands over to the tab now at its place, or
 * the new last one, or none.
 */
export function withoutTab(
  tabs: readonly OpenFile[],
  active: string | null,
  path: string,
): { tabs: OpenFile[]; active: string | null } {
  const index = tabs.findIndex((tab) => tab.path === path);
  if (index < 0) return { tabs: [...tabs], active };
  const rest = tabs.filter((tab) => tab.path !== path);
  if (active !== path) return { tabs: rest, active };
  return { tabs: rest, active: (rest[index] ?? rest[rest.length - 1])?.path ?? null };
}

/** A new file's path as typed: trimmed, without leading "/"; empty means none. */
export const newFilePath = (typed: string) => typed.trim().replace(/^\/+/, '');

/** `path` relative to `root` when it lies inside it, else as it is. */
export function relativeToRoot(path: string, root: string): string {
  const prefix = root.endsWith('/') ? root : `${root}/`;
  return path.startsWith(prefix) && path.length > prefix.length ? path.slice(prefix.length) : path;
}

const orUnknown = (reply: Record<string, unknown>) => errorOf(reply) ?? 'unknown error';

/** The file operations of a workspace: every request goes through the session link. */
export interface FileModel {
  store: Store<FilesState>;
  refreshTree: () => Promise<void>;
  /** Opens `path` in a tab (only activates one already open); a failed read is reported. */
  openFile: (path: string) => Promise<void>;
  /** Saves `path` (the active tab by default) when dirty; false when the agent refused. */
  save: (path?: string) => Promise<boolean>;
  /** Saves every dirty tab, one after another in tab order; false when any save failed. */
  saveAllDirty: () => Promise<boolean>;
  /** The close button: a dirty tab is saved first and stays open when that fails. */
  closeTab: (path: string) => Promise<void>;
  /** Removes a tab without saving. */
  dropTab: (path: string) => void;
  /** Reads `path` again: replaces a clean tab's text (`onlyIfClean`), or any; false on failure. */
  reread: (path: string, onlyIfClean: boolean) => Promise<boolean>;
  edit: (path: string, content: string) => void;
  activate: (path: string) => void;
  toggleFolder: (path: string) => void;
  /** Creates an empty file at the typed path and opens it; false when nothing was made. */
  createFile: (typed: string) => Promise<boolean>;
  deleteFile: (path: string) => Promise<void>;
}

export function createFileModel(link: SessionLink, copilot: CopilotStore): FileModel {
  const store = createStore<FilesState>({
    tree: null,
    tabs: [],
    active: null,
    expanded: new Set(),
  });
  const tabOf = (path: string) => store.get().tabs.find((tab) => tab.path === path);
  const updateTab = (path: string, change: (tab: OpenFile) => OpenFile) => {
    store.set((state) => ({
      ...state,
      tabs: state.tabs.map((tab) => (tab.path === path ? change(tab) : tab)),
    }));
  };
  // The text each path's save in flight carries: the same text is not sent twice at once.
  const saving = new Map<string, string>();

  const refreshTree = async () => {
    const reply = await link.call('/api/code/fs/tree');
    const tree = isOk(reply) ? treeFromReply(reply.tree) : null;
    if (tree) store.set((state) => ({ ...state, tree }));
  };

  const read = async (path: string) => {
    const reply = await link.call('/api/code/fs/read', { path });
    if (!isOk(reply)) return { error: orUnknown(reply) };
    return typeof reply.content === 'string'
      ? { content: reply.content }
      : { error: 'unknown error' };
  };

  const openFile = async (path: string) => {
    if (tabOf(path)) {
      store.set((state) => ({ ...state, active: path }));
      return;
    }
    const result = await read(path);
    if ('error' in result) {
      reportError(copilot, `Could not open ${path}: ${result.error}`);
      return;
    }
    store.set((state) =>
      state.tabs.some((tab) => tab.path === path)
        ? { ...state, active: path }
        : {
            ...state,
            tabs: [...state.tabs, { path, content: result.content, dirty: false }],
            active: path,
          },
    );
  };

  const save = async (path = store.get().active ?? undefined) => {
    if (path === undefined) return true;
    const tab = tabOf(path);
    if (!tab?.dirty) return true;
    if (saving.get(path) === tab.content) return true;
    const content = tab.content;
    saving.set(path, content);
    const reply = await link.call('/api/code/fs/write', { path, content }).finally(() => {
      if (saving.get(path) === content) saving.delete(path);
    });
    if (!isOk(reply)) {
      reportError(copilot, `Could not save ${path}: ${orUnknown(reply)}`);
      return false;
    }
    // Typing that went on during the save is not saved yet.
    updateTab(path, (current) =>
      current.content === content ? { ...current, dirty: false } : current,
    );
    return true;
  };

  const saveAllDirty = async () => {
    let allSaved = true;
    for (const tab of store.get().tabs) {
      if (tab.dirty && !(await save(tab.path))) allSaved = false;
    }
    return allSaved;
  };

  const dropTab = (path: string) => {
    store.set((state) => ({ ...state, ...withoutTab(state.tabs, state.active, path) }));
  };

  const closeTab = async (path: string) => {
    if (tabOf(path)?.dirty && !(await save(path))) return;
    dropTab(path);
  };

  const reread = async (path: string, onlyIfClean: boolean) => {
    const result = await read(path);
    if ('error' in result) return false;
    updateTab(path, (tab) =>
      onlyIfClean && tab.dirty ? tab : { ...tab, content: result.content, dirty: false },
    );
    return true;
  };

  const createFile = async (typed: string) => {
    const path = newFilePath(typed);
    if (path === '') return false;
    const reply = await link.call('/api/code/fs/write', { path, content: '' });
    if (!isOk(reply)) return false;
    void refreshTree();
    await openFile(path);
    return true;
  };

  const deleteFile = async (path: string) => {
    await link.call('/api/code/fs/delete', { path });
    await refreshTree();
  };

  return {
    store,
    refreshTree,
    openFile,
    save,
    saveAllDirty,
    closeTab,
    dropTab,
    reread,
    edit: (path, content) => {
      updateTab(path, (tab) => ({ ...tab, content, dirty: true }));
    },
    activate: (path) => {
      if (tabOf(path)) store.set((state) => ({ ...state, active: path }));
    },
    toggleFolder: (path) => {
      store.set((state) => {
        const expanded = new Set(state.expanded);
        if (!expanded.delete(path)) expanded.add(path);
        return { ...state, expanded };
      });
    },
    createFile,
    deleteFile,
  };
}
