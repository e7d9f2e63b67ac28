import { useEffect, useRef } from 'react';
import { isInApp } from '../../platform/bridge';
import { onBrowserNavigated } from '../../platform/browser-views';
import { usePoll } from '../../ui/usePoll';
import { browserCommands } from './browser-commands';
import { recordHistory } from './browser-model';
import type { BrowserTabs } from './useBrowserTabs';

/** How often the active page is asked for its address and title (pages navigate on their own). */
export const PAGE_POLL_INTERVAL_MS = 5_000;
/** A poll round outlives the native read's own 6 s limit, so that limit decides. */
const PAGE_POLL_DEADLINE_MS = 8_000;

export interface PageWatchOptions {
  tabs: BrowserTabs;
  /** Polling is allowed: shown, no task running, no bookmarks or history page open. */
  polling: boolean;
  /** The address bar follows the active tab's URL, unless the user is typing in it. */
  followAddress: (url: string) => void;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/**
 * Keeps the tabs' addresses and titles: navigations the host made arrive as
 * events; those a page made itself are found by polling the active page.
 */
export function usePageWatch({ tabs, polling, followAddress }: PageWatchOptions): void {
  const latest = useRef({ tabs, followAddress });
  useEffect(() => {
    latest.current = { tabs, followAddress };
  });

  useEffect(() => {
    let unlisten: (() => void) | null = null;
    let live = true;
    onBrowserNavigated(({ label, url }) => {
      const { tabs: now, followAddress: follow } = latest.current;
      const state = now.current();
      const index = state.tabs.findIndex((tab) => tab.label === label);
      if (index < 0) return;
      now.patchTab(label, { url });
      recordHistory(url, '');
      if (index === state.active) follow(url);
    }).then(
      (stop) => {
        if (live) unlisten = stop;
        else stop();
      },
      (error: unknown) => {
        console.error('[browser] could not follow navigations:', error);
      },
    );
    return () => {
      live = false;
      unlisten?.();
    };
  }, []);

  usePoll({
    what: 'reading the page address',
    enabled: polling && isInApp(),
    intervalMs: PAGE_POLL_INTERVAL_MS,
    deadlineMs: PAGE_POLL_DEADLINE_MS,
    immediate: false,
    run: async () => {
      const { tabs: now, followAddress: follow } = latest.current;
      const before = now.current();
      const tab = before.tabs[before.active];
      if (!tab?.ready) return;
      const snapshot = await browserCommands.read(tab.label);
      if (snapshot?.ok !== true) return;
      const url = text(snapshot.url);
      const title = text(snapshot.title);
      const urlChanged = url !== '' && url !== tab.url;
      if (!urlChanged && (title === '' || title === tab.title)) return;
      const nextUrl = urlChanged ? url : tab.url;
      now.patchTab(tab.label, { url: nextUrl, ...(title !== '' && { title }) });
      recordHistory(nextUrl, title);
      const after = now.current();
      if (urlChanged && after.tabs[after.active]?.label === tab.label) follow(url);
    },
  });
}
