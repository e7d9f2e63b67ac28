import { isPlainObject } from '../../lib/plain-object';
import { readStoredList, writeStored } from '../../lib/stored-record';
import { serviceHosts } from '../../lib/service-hosts';

// What the browser keeps and computes apart from its views: tab labels, the
// zoom steps, and the history and bookmark lists in local storage.

/** One open tab; its page lives in the native view named `label`. */
export interface BrowserTab {
  label: string;
  url: string;
  title: string;
  zoom: number;
  /** The native view exists (its create succeeded). */
  ready: boolean;
}

/** A visited or bookmarked page; `ts` (ms since the epoch) is also what a removal names. */
export interface PageEntry {
  url: string;
  title: string;
  ts: number;
}

export const HISTORY_KEY = 'tarni_browser_history';
export const BOOKMARKS_KEY = 'tarni_browser_bookmarks';
/** The history is cut to its newest entries so storage stays small. */
export const HISTORY_LIMIT = 300;

/** The home page: the search engine's root, the same engine the address bar searches with. */
export const HOME_URL = `${serviceHosts.search}/`;

export const NEW_TAB_TITLE = 'New Tab';

export const ZOOM_STEPS = [0.5, 0.67, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3] as const;

/** A fresh view label: "tarni-browser-" and up to seven base-36 characters. */
export function newBrowserLabel(random: () => number = Math.random): string {
  return `tarni-browser-${random().toString(36).slice(2, 9)}`;
}

/** The URL's host without a leading "www."; the text itself when it is no URL. */
export function hostName(url: string): string {
  try {
    return new URL(url).hostname.replace(/^www\./, '');
  } catch {
    return url;
  }
}

/** What a tab's caption shows: its title, else its host, else "New Tab". */
export function tabCaption(tab: Pick<BrowserTab, 'url' | 'title'>): string {
  return tab.title || (tab.url ? hostName(tab.url) : '') || NEW_TAB_TITLE;
}

/**
 * The zoom one step in (`+1`) or out (`-1`) from `current`: from the step
 * nearest to it (the smaller on a tie), never past the first or last step.
 */
export function stepZoom(current: number, direction: 1 | -1): number {
  let nearest = 0;
  let distance = Infinity;
  ZOOM_STEPS.forEach((step, index) => {
    // Strictly closer only: on a tie the earlier, smaller step stays.
    if (Math.abs(step - current) < distance) {
      nearest = index;
      distance = Math.abs(step - current);
    }
  });
  const next = Math.min(ZOOM_STEPS.length - 1, Math.max(0, nearest + direction));
  return ZOOM_STEPS[next] ?? 1;
}

/** The zoom as the bar shows it: a whole percentage. */
export function zoomPercent(zoom: number): string {
  return `${String(Math.round(zoom * 100))}%`;
}

const hasTextUrl = (value: unknown): value is Record<string, unknown> & { url: string } =>
  isPlainObject(value) && typeof value.url === 'string';

/** The list stored under `key`: entries without a text `url` are dropped, the rest made whole. */
export function readEntries(key: string): PageEntry[] {
  return readStoredList(key, hasTextUrl).map((entry) => ({
    url: entry.url,
    title: typeof entry.title === 'string' ? entry.title : '',
    ts: typeof entry.ts === 'number' && Number.isFinite(entry.ts) ? entry.ts : 0,
  }));
}

/** Saves a list; a storage that refuses it is ignored (the list stays as it was on screen). */
export function saveEntries(key: string, entries: readonly PageEntry[]): void {
  writeStored(key, entries);
}

/**
 * The history after a visit: nothing changes for an empty or "about:" URL; a
 * repeat of the newest entry refreshes it (keeping its title when the new one
 * is empty); anything else goes to the front. Cut to HISTORY_LIMIT.
 */
export function withVisit(
  history: readonly PageEntry[],
  url: string,
  title: string,
  now: number,
): readonly PageEntry[] {
  if (url === '' || url.startsWith('about:')) return history;
  const [newest, ...rest] = history;
  const entry =
    newest?.url === url
      ? { url, title: title || newest.title, ts: now }
      : { url, title: title || url, ts: now };
  const kept = newest?.url === url ? rest : history;
  return [entry, ...kept].slice(0, HISTORY_LIMIT);
}

/** Records a visit in the stored history (read afresh, so other windows' visits stay). */
export function recordHistory(url: string, title: string, now = Date.now()): void {
  const history = readEntries(HISTORY_KEY);
  const next = withVisit(history, url, title, now);
  if (next !== history) saveEntries(HISTORY_KEY, next);
}

/**
 * The bookmarks after the star: every bookmark of `url` removed, or, when
 * there was none, a new one at the front titled by the tab or its host.
 */
export function toggledBookmark(
  bookmarks: readonly PageEntry[],
  url: string,
  title: string,
  now: number,
): PageEntry[] {
  if (bookmarks.some((entry) => entry.url === url)) {
    return bookmarks.filter((entry) => entry.url !== url);
  }
  return [{ url, title: title || hostName(url), ts: now }, ...bookmarks];
}

/** The rows whose title or URL holds `search`, ignoring case; all for a blank search. */
export function filterEntries(entries: readonly PageEntry[], search: string): readonly PageEntry[] {
  const needle = search.trim().toLowerCase();
  if (needle === '') return entries;
  return entries.filter(
    (entry) =>
      entry.title.toLowerCase().includes(needle) || entry.url.toLowerCase().includes(needle),
  );
}

/** The app's line in the assistant's view of the screen. */
export function contextLine(tab: Pick<BrowserTab, 'url' | 'title'>, tabCount: number): string {
  const count = tabCount > 1 ? ` [${String(tabCount)} tabs]` : '';
  return `Browser tab: "${tab.title}" (${tab.url})${count}`;
}
