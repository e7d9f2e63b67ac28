import { Channel, invoke } from './bridge';

/** An update offered by the self-updater. */
export interface AvailableUpdate {
  /** The native side's handle on the update, passed back to install it. */
  rid: number;
  version: string;
  currentVersion?: string;
  date?: string;
  body?: string;
}

/** Progress of a download, as the native side reports it on the channel. */
export type DownloadEvent =
  | { event: 'Started'; data?: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished'; data?: unknown };

/**
 * Asks the self-updater whether the update endpoint offers a newer, signed
 * version. Resolves with it or with null; rejects with the updater's text.
 */
export async function checkForUpdate(): Promise<AvailableUpdate | null> {
  const update = await invoke<AvailableUpdate | null>('plugin:updater|check');
  return update ?? null;
}

/**
 * Downloads, verifies and installs the update, reporting progress to
 * `onEvent`. Resolves once installed; rejects with the updater's text, in which
 * case nothing was replaced.
 */
export async function downloadAndInstall(
  update: AvailableUpdate,
  onEvent: (event: DownloadEvent) => void,
): Promise<void> {
  const channel = new Channel<DownloadEvent>(onEvent);
  await invoke('plugin:updater|download_and_install', { rid: update.rid, onEvent: channel });
}

/** Restarts the application. */
export async function restartApp(): Promise<void> {
  await invoke('plugin:process|restart');
}
