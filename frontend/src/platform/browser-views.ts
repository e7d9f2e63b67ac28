import { isPlainObject } from '../lib/plain-object';
import { isInApp, type UnlistenFn } from './bridge';
import { invoke } from './commands';
import { onNativeEvent } from './native-events';

// The in-app browser's native web views, laid over the main window and named
// by a label that starts with "tarni-browser-". Outside the application there
// are none: every call does nothing and resolves (with null where it reads).
// Inside it, a call on a view that is not open rejects with "browser not open".

/** A view's place over the main window, in logical pixels. */
export interface ViewBounds {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** What the page script reports of a page; its fields are the browser app's to read. */
export type PageSnapshot = Readonly<Record<string, unknown>>;

/** A navigation the host made (not one the page made itself). */
export interface NavEvent {
  label: string;
  url: string;
}

/**
 * Opens a view on `url` (a view with that label is navigated and moved
 * instead); resolves with the address loaded, null outside the application.
 */
export async function createBrowserView(
  label: string,
  url: string,
  bounds: ViewBounds,
): Promise<string | null> {
  if (!isInApp()) return null;
  const loaded = await invoke('browser_create', { label, url, ...bounds });
  return typeof loaded === 'string' ? loaded : null;
}

/** Loads `url` (text that is no address becomes a web search); resolves with the address. */
export async function navigateBrowserView(label: string, url: string): Promise<string | null> {
  if (!isInApp()) return null;
  const loaded = await invoke('browser_navigate', { label, url });
  return typeof loaded === 'string' ? loaded : null;
}

/** Hands an action (a click, typing, a scroll) to the view's page script. */
export async function browserViewAction(label: string, action: PageSnapshot): Promise<void> {
  if (isInApp()) await invoke('browser_action', { label, action });
}

/**
 * The page's snapshot, parsed; null outside the application or when the
 * answer is not a JSON object. Rejects with the native text (a read that
 * timed out, a view not open).
 */
export async function readBrowserView(label: string): Promise<PageSnapshot | null> {
  if (!isInApp()) return null;
  const text = await invoke('browser_read', { label });
  if (typeof text !== 'string') return null;
  try {
    const parsed: unknown = JSON.parse(text);
    return isPlainObject(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

/** Moves and resizes the view. */
export async function setBrowserViewBounds(label: string, bounds: ViewBounds): Promise<void> {
  if (isInApp()) await invoke('browser_bounds', { label, ...bounds });
}

/** Shows or hides the view (hidden while another panel lies over the browser). */
export async function showBrowserView(label: string, visible: boolean): Promise<void> {
  if (isInApp()) await invoke('browser_show', { label, visible });
}

/** Sets the page zoom; the native side keeps it within 0.25 to 5. */
export async function zoomBrowserView(label: string, factor: number): Promise<void> {
  if (isInApp()) await invoke('browser_zoom', { label, factor });
}

/** Closes the view; a view that is not open is no error. */
export async function closeBrowserView(label: string): Promise<void> {
  if (isInApp()) await invoke('browser_close', { label });
}

/** Calls `handler` on every navigation the host made in any view; malformed payloads are dropped. */
export function onBrowserNavigated(handler: (event: NavEvent) => void): Promise<UnlistenFn> {
  return onNativeEvent('browser://navigated', (payload) => {
    if (
      isPlainObject(payload) &&
      typeof payload.label === 'string' &&
      typeof payload.url === 'string'
    ) {
      handler({ label: payload.label, url: payload.url });
    }
  });
}
