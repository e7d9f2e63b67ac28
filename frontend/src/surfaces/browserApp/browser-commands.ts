import { withTimeLimit } from '../../lib/time-limit';
import {
  browserViewAction,
  closeBrowserView,
  createBrowserView,
  navigateBrowserView,
  readBrowserView,
  setBrowserViewBounds,
  showBrowserView,
  zoomBrowserView,
  type PageSnapshot,
  type ViewBounds,
} from '../../platform/browser-views';

// The browser app's view commands. Opening and loading a page wait on the
// network, so each has a deadline of its own; past it the call fails like a
// refused one. Showing, hiding, moving, zooming and closing are best effort:
// a view that is gone or refuses has nothing to tell the user.

/** A new view waits on its web process and the first response. */
export const BROWSER_CREATE_LIMIT_MS = 15_000;
/** A navigation waits on the page's server. */
export const BROWSER_NAVIGATE_LIMIT_MS = 15_000;

export type { PageSnapshot, ViewBounds };

const quietly = (work: Promise<unknown>) => {
  work.catch(() => undefined);
};

export const browserCommands = {
  /** Opens a view; rejects with the native text, or a TimeLimitError past its limit. */
  create: (label: string, url: string, rect: ViewBounds) =>
    withTimeLimit('opening the page', BROWSER_CREATE_LIMIT_MS, () =>
      createBrowserView(label, url, rect),
    ),
  /** Loads text in a view (an address or a search); rejects as `create` does. */
  navigate: (label: string, url: string) =>
    withTimeLimit('loading the page', BROWSER_NAVIGATE_LIMIT_MS, () =>
      navigateBrowserView(label, url),
    ),
  /** Hands an action to the page script; rejects with the native text. */
  action: (label: string, action: PageSnapshot) => browserViewAction(label, action),
  /** The page's snapshot, or null when the read failed or its answer was not an object. */
  read: (label: string): Promise<PageSnapshot | null> => readBrowserView(label).catch(() => null),
  bounds: (label: string, rect: ViewBounds) => {
    quietly(setBrowserViewBounds(label, rect));
  },
  show: (label: string, visible: boolean) => {
    quietly(showBrowserView(label, visible));
  },
  zoom: (label: string, factor: number) => {
    quietly(zoomBrowserView(label, factor));
  },
  close: (label: string) => {
    quietly(closeBrowserView(label));
  },
};
