import type { DirEntry } from '../../platform/local-files';
import {
  entryDirectories,
  installerEntry,
  LIVE_CHECK,
  type LauncherEntry,
  parseDesktopEntry,
  sortAndDedupe,
} from './launcher-entries';
import { collectMacEntries } from './mac-entries';

/** What the collection needs of the platform module. */
export interface LauncherPlatform {
  isInApp: () => boolean;
  homeDir: () => Promise<string>;
  readDir: (path: string) => Promise<DirEntry[]>;
  readTextFile: (path: string) => Promise<string>;
  runCommand: (command: string) => Promise<string>;
}

export type HostKind = 'linux' | 'mac' | 'other';

/**
 * The host from the web view's user agent. Linux is tested first, so an agent
 * naming both counts as Linux; the other platform only names "mac" alone.
 */
export function hostKind(userAgent: string, isLinux: boolean): HostKind {
  if (isLinux) return 'linux';
  return userAgent.toLowerCase().includes('mac') ? 'mac' : 'other';
}

async function linuxEntries(platform: LauncherPlatform, home: string): Promise<LauncherEntry[]> {
  const collected: LauncherEntry[] = [];
  // One file after the other, directory by directory: the order decides between equal names.
  for (const directory of entryDirectories(home)) {
    let listing: DirEntry[];
    try {
      listing = await platform.readDir(directory);
    } catch {
      continue;
    }
    for (const item of listing) {
      if (!item.name.endsWith('.desktop')) continue;
      let text: string;
      try {
        text = await platform.readTextFile(`${directory}/${item.name}`);
      } catch {
        continue;
      }
      const entry = parseDesktopEntry(text);
      if (entry) collected.push(entry);
    }
  }
  try {
    const installer = installerEntry(await platform.runCommand(LIVE_CHECK), collected);
    if (installer) collected.push(installer);
  } catch {
    // Not a live image, or the check could not run: nothing to add.
  }
  return collected;
}

/**
 * The installed entries for one opening of the launcher, sorted and
 * de-duplicated; [] outside the application. Nothing is cached.
 */
export async function collectEntries(
  platform: LauncherPlatform,
  host: HostKind,
): Promise<LauncherEntry[]> {
  if (!platform.isInApp() || host === 'other') return [];
  const home = await platform.homeDir();
  const found =
    host === 'linux' ? await linuxEntries(platform, home) : await collectMacEntries(platform, home);
  return sortAndDedupe(found);
}
