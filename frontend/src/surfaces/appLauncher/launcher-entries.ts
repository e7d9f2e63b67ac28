import { shellQuote } from '../../lib/shell-quote';

/** One item of the launcher. */
export interface LauncherEntry {
  name: string;
  /** "devodiz://" and a built-in key, "linux-exec:" and a command line, or an application bundle's path. */
  path: string;
  category: LauncherCategory;
  iconPath?: string;
}

/** The category chips, in the order they are shown. */
export const LAUNCHER_CATEGORIES = [
  'All',
  'Internet',
  'Office',
  'Development',
  'Graphics',
  'AudioVideo',
  'Games',
  'Utilities',
  'System',
  'Other',
] as const;

export type LauncherCategory = Exclude<(typeof LAUNCHER_CATEGORIES)[number], 'All'>;
export type CategoryFilter = (typeof LAUNCHER_CATEGORIES)[number];

/** The letter tile's fill by category. */
export const CATEGORY_COLOURS: Readonly<Record<LauncherCategory, string>> = {
  Internet: '#4285F4',
  Office: '#0F9D58',
  Development: '#7C4DFF',
  Graphics: '#E91E63',
  AudioVideo: '#9C27B0',
  Games: '#4CAF50',
  Utilities: '#FF9800',
  System: '#607D8B',
  Other: '#9E9E9E',
};

/** The desktop's own tools: always first, in this order, never sorted or de-duplicated. */
export const BUILT_IN_ENTRIES: readonly LauncherEntry[] = Object.freeze([
  { name: 'Simulation Studio', path: 'devodiz://simulation', category: 'System' },
  { name: 'Code Studio', path: 'devodiz://code', category: 'System' },
  { name: 'Browser', path: 'devodiz://browser', category: 'System' },
  { name: 'Screenshot Tool', path: 'devodiz://screenshot', category: 'Utilities' },
  { name: 'Clipboard History', path: 'devodiz://clipboard', category: 'Utilities' },
]);

export const INTERNAL_PREFIX = 'devodiz://';
export const EXEC_PREFIX = 'linux-exec:';

/** Where desktop entries live, in the order that decides between equal names. */
export function entryDirectories(home: string): string[] {
  return [
    '/usr/share/applications',
    `${home}/.local/share/applications`,
    '/var/lib/snapd/desktop/applications',
    '/var/lib/flatpak/exports/share/applications',
    `${home}/.local/share/flatpak/exports/share/applications`,
  ];
}

const DESKTOP_CATEGORY_MAP: Readonly<Record<string, LauncherCategory>> = {
  Network: 'Internet',
  WebBrowser: 'Internet',
  Email: 'Internet',
  TextEditor: 'Office',
  WordProcessor: 'Office',
  IDE: 'Development',
  Programming: 'Development',
  Player: 'AudioVideo',
  Music: 'AudioVideo',
  Video: 'AudioVideo',
  Game: 'Games',
  Graphics: 'Graphics',
  VectorGraphics: 'Graphics',
  Settings: 'System',
  Utility: 'Utilities',
  Calculator: 'Utilities',
};

function isLauncherCategory(name: string): name is LauncherCategory {
  return name !== 'All' && (LAUNCHER_CATEGORIES as readonly string[]).includes(name);
}

/** The launcher category of a desktop entry's Categories value: the first part that names or maps to one. */
export function categoryFromDesktopCategories(value: string): LauncherCategory {
  for (const raw of value.split(';')) {
    const part = raw.trim();
    if (!part) continue;
    if (isLauncherCategory(part)) return part;
    const mapped = Object.hasOwn(DESKTOP_CATEGORY_MAP, part)
      ? DESKTOP_CATEGORY_MAP[part]
      : undefined;
    if (mapped) return mapped;
  }
  return 'Other';
}

const FIELD_CODES = /%[fFuUdDnNickKvm]/g;
const HICOLOR_48 = '/usr/share/icons/hicolor/48x48/apps/';

/** The value of the first whole line starting with `key=`, in any section; at least one character. */
function firstValue(lines: readonly string[], key: string): string | undefined {
  const prefix = `${key}=`;
  for (const line of lines) {
    if (line.startsWith(prefix) && line.length > prefix.length) return line.slice(prefix.length);
  }
  return undefined;
}

/**
 * The launcher entry of a desktop entry file, or null when it has no Name or
 * Exec line or says NoDisplay=true. No other key is looked at.
 */
export function parseDesktopEntry(text: string): LauncherEntry | null {
  const lines = text.split(/\r?\n/);
  const name = firstValue(lines, 'Name')?.trim();
  const exec = firstValue(lines, 'Exec');
  if (!name || exec === undefined || lines.includes('NoDisplay=true')) return null;
  const command = exec.replace(FIELD_CODES, '').trim();
  const categories = firstValue(lines, 'Categories');
  const icon = firstValue(lines, 'Icon')?.trim();
  const entry: LauncherEntry = {
    name,
    path: EXEC_PREFIX + command,
    category: categories === undefined ? 'Other' : categoryFromDesktopCategories(categories),
  };
  if (icon) entry.iconPath = icon.startsWith('/') ? icon : `${HICOLOR_48}${icon}.png`;
  return entry;
}

/** Sorted by name for the user's locale, then only the first entry of each exact name. */
export function sortAndDedupe(entries: readonly LauncherEntry[]): LauncherEntry[] {
  // A stable sort keeps the directory order between equal names: the system copy wins.
  const sorted = [...entries].sort((a, b) => a.name.localeCompare(b.name));
  const seen = new Set<string>();
  return sorted.filter((entry) => {
    if (seen.has(entry.name)) return false;
    seen.add(entry.name);
    return true;
  });
}

/** The line that tells a live image carrying the installer. */
export const LIVE_CHECK = 'test -d /run/live && command -v calamares && echo TARNI_LIVE';
export const INSTALLER_NAME = 'Install DevodIZ';
/** Runs the installer as root in the current Wayland session; our own fixed line. */
export const INSTALLER_PATH =
  EXEC_PREFIX +
  'sudo sh -c "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR WAYLAND_DISPLAY=$WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland calamares"';

/** The installer entry when the check's output says so and none of that name was collected. */
export function installerEntry(
  checkOutput: string,
  collected: readonly LauncherEntry[],
): LauncherEntry | null {
  if (!checkOutput.includes('TARNI_LIVE')) return null;
  if (collected.some((entry) => entry.name === INSTALLER_NAME)) return null;
  return { name: INSTALLER_NAME, path: INSTALLER_PATH, category: 'System' };
}

/**
 * Splits an Exec command into its arguments by the desktop-entry rules: blanks
 * separate, double quotes group, and inside them a backslash escapes the next
 * character. Outside quotes a backslash escapes too. Shell syntax (`;`, `|`,
 * `$(…)`, redirections) has no meaning here: it stays literal text.
 */
export function splitExec(command: string): string[] {
  const args: string[] = [];
  let current = '';
  let started = false;
  let quoted = false;
  // Code units are enough: only ASCII blanks, quotes and backslashes are looked at.
  const chars = command.split('');
  for (let i = 0; i < chars.length; i += 1) {
    const ch = chars[i] ?? '';
    const next = chars[i + 1];
    if (ch === '\\' && next !== undefined) {
      current += next;
      started = true;
      i += 1;
    } else if (ch === '"') {
      quoted = !quoted;
      started = true;
    } else if (!quoted && (ch === ' ' || ch === '\t')) {
      if (started) args.push(current);
      current = '';
      started = false;
    } else {
      current += ch;
      started = true;
    }
  }
  if (started) args.push(current);
  return args;
}

export { shellQuote };

/**
 * The shell line that starts a "linux-exec:" entry detached, output dropped.
 * An entry's command is split into arguments and each is quoted, so a file a
 * package or another user dropped in an applications folder can name a program
 * and its arguments but never add shell syntax. Only the installer's own fixed
 * line, which needs the shell to pass the session's variables, goes as it is.
 */
export function launchLine(path: string): string | null {
  if (!path.startsWith(EXEC_PREFIX)) return null;
  const command = path.slice(EXEC_PREFIX.length);
  const words = path === INSTALLER_PATH ? command : splitExec(command).map(shellQuote).join(' ');
  if (!words) return null;
  return `nohup ${words} >/dev/null 2>&1 &`;
}

/** The chips: "All" and every category that occurs, in the fixed order. */
export function categoryChips(entries: readonly LauncherEntry[]): CategoryFilter[] {
  const present = new Set(entries.map((entry) => entry.category));
  return LAUNCHER_CATEGORIES.filter((category) => category === 'All' || present.has(category));
}

/** The entries the search text (any case, contained in the name) and the category leave. */
export function filterEntries(
  entries: readonly LauncherEntry[],
  search: string,
  category: CategoryFilter,
): LauncherEntry[] {
  const needle = search.toLowerCase();
  return entries.filter(
    (entry) =>
      (category === 'All' || entry.category === category) &&
      entry.name.toLowerCase().includes(needle),
  );
}
