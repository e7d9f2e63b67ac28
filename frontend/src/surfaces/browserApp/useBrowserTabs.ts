import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import { isInApp } from '../../platform/bridge';
import { browserCommands, type ViewBounds } from './browser-commands';
import { HOME_URL, NEW_TAB_TITLE, newBrowserLabel, type BrowserTab } from './browser-model';

export interface TabsState {
  tabs: readonly BrowserTab[];
  /** The active tab's index; -1 while there is none. */
  active: number;
}

export interface BrowserTabs extends TabsState {
  /** The state as it is now, for handlers that ran after an await. */
  current: () => TabsState;
  newTab: (url?: string) => Promise<void>;
  switchTab: (index: number) => void;
  closeTab: (index: number) => void;
  /** Changes the fields of the tab named `label`, if it is still open. */
  patchTab: (label: string, patch: Partial<BrowserTab>) => void;
}

export interface BrowserTabsOptions {
  /** The page area, whose rectangle the active view takes. */
  areaRef: RefObject<HTMLElement | null>;
  /** Showing is allowed: the app is not suppressed and no bookmarks or history page is open. */
  visible: boolean;
  /** A tab became active with this URL (the address bar follows it); `opened` for a new tab. */
  onActivated: (url: string, opened: boolean) => void;
  /** Closing the only tab closes the app. */
  onCloseApp: () => void;
  onError: (text: string) => void;
}

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** The page area's rectangle in logical pixels, or null before it is laid out. */
export function areaRect(area: HTMLElement | null): ViewBounds | null {
  if (!area) return null;
  const box = area.getBoundingClientRect();
  if (box.width <= 0 || box.height <= 0) return null;
  return {
    x: Math.round(box.left),
    y: Math.round(box.top),
    width: Math.round(box.width),
    height: Math.round(box.height),
  };
}

/**
 * The tabs and their native views: the first tab opens on mount (inside the
 * application only), the active view follows the page area's size and the
 * showing rule, and unmounting closes every view.
 */
export function useBrowserTabs({
  areaRef,
  visible,
  onActivated,
  onCloseApp,
  onError,
}: BrowserTabsOptions): BrowserTabs {
  const [state, setState] = useState<TabsState>({ tabs: [], active: -1 });
  const ref = useRef(state);
  const mounted = useRef(false);
  const latest = useRef({ onActivated, onCloseApp, onError });
  useEffect(() => {
    latest.current = { onActivated, onCloseApp, onError };
  });

  const update = useCallback((change: (s: TabsState) => TabsState) => {
    ref.current = change(ref.current);
    setState(ref.current);
  }, []);

  const patchTab = useCallback(
    (label: string, patch: Partial<BrowserTab>) => {
      update((s) => ({
        ...s,
        tabs: s.tabs.map((tab) => (tab.label === label ? { ...tab, ...patch } : tab)),
      }));
    },
    [update],
  );

  const placeActive = useCallback(() => {
    const tab = ref.current.tabs[ref.current.active];
    const rect = areaRect(areaRef.current);
    if (tab?.ready && rect) browserCommands.bounds(tab.label, rect);
  }, [areaRef]);

  const newTab = useCallback(
    async (url: string = HOME_URL) => {
      const label = newBrowserLabel();
      const previous = ref.current.tabs[ref.current.active];
      const tab: BrowserTab = { label, url, title: NEW_TAB_TITLE, zoom: 1, ready: false };
      update((s) => ({ tabs: [...s.tabs, tab], active: s.tabs.length }));
      latest.current.onActivated(url, true);
      if (previous) browserCommands.show(previous.label, false);
      const rect = areaRect(areaRef.current);
      if (!rect) return;
      try {
        await browserCommands.create(label, url, rect);
      } catch (error) {
        if (mounted.current) {
          latest.current.onError(
            `Could not start the embedded browser. Error: ${errorText(error)}`,
          );
        }
        return;
      }
      // A tab closed (or an app gone) while its view was being made leaves no view behind.
      if (!mounted.current || !ref.current.tabs.some((t) => t.label === label)) {
        browserCommands.close(label);
        return;
      }
      patchTab(label, { ready: true });
      const settled = areaRect(areaRef.current);
      if (settled) browserCommands.bounds(label, settled);
    },
    [areaRef, patchTab, update],
  );

  const switchTab = useCallback(
    (index: number) => {
      const { tabs, active } = ref.current;
      const next = tabs[index];
      if (index === active || !next) return;
      const old = tabs[active];
      update((s) => ({ ...s, active: index }));
      latest.current.onActivated(next.url, false);
      if (old) browserCommands.show(old.label, false);
      placeActive();
    },
    [placeActive, update],
  );

  const closeTab = useCallback(
    (index: number) => {
      const { tabs, active } = ref.current;
      const closing = tabs[index];
      if (!closing) return;
      if (tabs.length === 1) {
        latest.current.onCloseApp();
        return;
      }
      browserCommands.close(closing.label);
      const rest = tabs.filter((_, i) => i !== index);
      if (index < active) {
        update(() => ({ tabs: rest, active: active - 1 }));
      } else if (index === active) {
        const now = Math.min(index, rest.length - 1);
        update(() => ({ tabs: rest, active: now }));
        latest.current.onActivated(rest[now]?.url ?? '', false);
        placeActive();
      } else {
        update(() => ({ tabs: rest, active }));
      }
    },
    [placeActive, update],
  );

  // The first tab, and the views' end with the app.
  useEffect(() => {
    mounted.current = true;
    if (isInApp()) void newTab();
    return () => {
      mounted.current = false;
      for (const tab of ref.current.tabs) browserCommands.close(tab.label);
      ref.current = { tabs: [], active: -1 };
    };
  }, [newTab]);

  // The active view keeps to the page area as the window and the layout change.
  useEffect(() => {
    const element = areaRef.current;
    window.addEventListener('resize', placeActive);
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(placeActive);
    if (element) observer?.observe(element);
    return () => {
      window.removeEventListener('resize', placeActive);
      observer?.disconnect();
    };
  }, [areaRef, placeActive]);

  // The showing rule: the active view, once ready, shows only while showing is allowed.
  const activeTab = state.tabs[state.active];
  const activeLabel = activeTab?.ready ? activeTab.label : null;
  useEffect(() => {
    if (activeLabel) browserCommands.show(activeLabel, visible);
  }, [activeLabel, visible, state]);

  const current = useCallback(() => ref.current, []);
  return { ...state, current, newTab, switchTab, closeTab, patchTab };
}
