import { invoke, isInApp } from './bridge';

// The native file and folder dialogs, modal to this window. A picked path is
// admitted to the file commands' and the local-file URLs' scope. Outside the
// application there is no dialog: they resolve as if cancelled, so callers
// test `isInApp` before offering them.

export interface PickOptions {
  title?: string;
  /** Where the dialog starts. */
  defaultPath?: string;
}

export interface PickFolderOptions extends PickOptions {
  /** Admit the folder's contents as well, not only the folder. */
  recursive?: boolean;
}

interface OpenOptions extends PickFolderOptions {
  directory: boolean;
  multiple: boolean;
}

const open = (options: OpenOptions) => invoke('plugin:dialog|open', { options });

const onePath = (picked: unknown) => (typeof picked === 'string' ? picked : null);

/** Lets the user pick one file; its path, or null when cancelled. Rejects with the plugin's text. */
export async function pickFile(options: PickOptions = {}): Promise<string | null> {
  if (!isInApp()) return null;
  return onePath(await open({ ...options, directory: false, multiple: false }));
}

/** Lets the user pick files; their paths, none when cancelled. */
export async function pickFiles(options: PickOptions = {}): Promise<string[]> {
  if (!isInApp()) return [];
  const picked = await open({ ...options, directory: false, multiple: true });
  if (typeof picked === 'string') return [picked];
  return Array.isArray(picked) ? picked.filter((p): p is string => typeof p === 'string') : [];
}

/** Lets the user pick a folder; its path, or null when cancelled. */
export async function pickFolder(options: PickFolderOptions = {}): Promise<string | null> {
  if (!isInApp()) return null;
  return onePath(await open({ ...options, directory: true, multiple: false }));
}
