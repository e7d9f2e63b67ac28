import { useCallback, useEffect, useRef, useState } from 'react';
import { setUiContext } from '../../lib/ui-context';
import { openExternalUrl } from '../../lib/url-policy';
import { isInApp } from '../../platform/bridge';
import { clipboardWrite } from '../../platform/clipboard';
import { SpinningRing } from '../../ui/SpinningRing';
import type { SurfaceProps } from '../surface-contract';
import { browserCommands } from './browser-commands';
import {
  BOOKMARKS_KEY,
  contextLine,
  HISTORY_KEY,
  HOME_URL,
  readEntries,
  saveEntries,
  stepZoom,
  toggledBookmark,
  type PageEntry,
} from './browser-model';
import { EntriesPage } from './EntriesPage';
import { FindBar } from './FindBar';
import { OptionsBar } from './OptionsBar';
import { SidePanel } from './SidePanel';
import { TabStrip } from './TabStrip';
import { TopBar } from './TopBar';
import { useBrowserTabs } from './useBrowserTabs';
import { useBrowserTask } from './useBrowserTask';
import { usePageWatch } from './usePageWatch';

/** How long "Copied" stands in for "Copy link". */
const COPIED_MS = 1_200;

type Page = 'bookmarks' | 'history' | null;

/** The desktop's web browser: tabs of native web views laid over its page area. */
export default function BrowserApp({
  onClose,
  onFocus,
  zIndex,
  suppressed,
  initialTask,
}: SurfaceProps<'browserApp'>) {
  const inApp = isInApp();
  const [address, setAddress] = useState('');
  const addressFocused = useRef(false);
  const [page, setPage] = useState<Page>(null);
  const [findOpen, setFindOpen] = useState(false);
  const [findQuery, setFindQuery] = useState('');
  const [optionsOpen, setOptionsOpen] = useState(false);
  const [copied, setCopied] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const [collapsed, setCollapsed] = useState(false);
  const [bookmarks, setBookmarks] = useState<readonly PageEntry[]>(() =>
    readEntries(BOOKMARKS_KEY),
  );
  const [history, setHistory] = useState<readonly PageEntry[]>([]);

  // The tabs report their failures into the conversation, which the task owns.
  const errorSink = useRef<(text: string) => void>(() => undefined);
  const addError = useCallback((text: string) => {
    errorSink.current(text);
  }, []);
  const followAddress = useCallback((url: string) => {
    if (!addressFocused.current) setAddress(url);
  }, []);
  const activated = useCallback((url: string, opened: boolean) => {
    setAddress(url);
    setFindOpen(false);
    setFindQuery('');
    // A new tab closes the bookmarks or history page; switching leaves it open.
    if (opened) setPage(null);
  }, []);

  const visible = !suppressed && page === null;
  const areaRef = useRef<HTMLDivElement>(null);
  const tabs = useBrowserTabs({
    areaRef,
    visible,
    onActivated: activated,
    onCloseApp: onClose,
    onError: addError,
  });
  const task = useBrowserTask(tabs, initialTask);
  useEffect(() => {
    errorSink.current = task.addError;
  });
  usePageWatch({ tabs, polling: visible && !task.running, followAddress });

  const activeTab = tabs.tabs[tabs.active];
  const activeLabel = activeTab?.label;

  useEffect(() => {
    setUiContext('browserApp', activeTab ? contextLine(activeTab, tabs.tabs.length) : null);
  }, [activeTab, tabs.tabs.length]);
  useEffect(
    () => () => {
      setUiContext('browserApp', null);
      clearTimeout(copiedTimer.current);
    },
    [],
  );

  const go = async (text: string) => {
    const target = text.trim();
    if (target === '' || !activeLabel) return;
    setPage(null);
    try {
      await browserCommands.navigate(activeLabel, target);
    } catch {
      addError(`Couldn't open "${target}".`);
    }
  };
  const act = (tool: string, fields: Record<string, unknown> = {}) => {
    if (activeLabel)
      browserCommands.action(activeLabel, { tool, ...fields }).catch(() => undefined);
  };

  const setZoom = (zoom: number) => {
    if (!activeTab) return;
    tabs.patchTab(activeTab.label, { zoom });
    browserCommands.zoom(activeTab.label, zoom);
  };

  const openPage = (which: 'bookmarks' | 'history') => {
    if (which === 'history') setHistory(readEntries(HISTORY_KEY));
    else setBookmarks(readEntries(BOOKMARKS_KEY));
    setPage((now) => (now === which ? null : which));
  };
  const changeBookmarks = (next: readonly PageEntry[]) => {
    saveEntries(BOOKMARKS_KEY, next);
    setBookmarks(next);
  };
  const changeHistory = (next: readonly PageEntry[]) => {
    saveEntries(HISTORY_KEY, next);
    setHistory(next);
  };

  const closeFind = () => {
    setFindOpen(false);
    setFindQuery('');
    act('find_clear');
  };

  const copyLink = async () => {
    if (!activeTab) return;
    try {
      await clipboardWrite(activeTab.url);
    } catch {
      return;
    }
    setCopied(true);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => {
      setCopied(false);
    }, COPIED_MS);
  };

  const bookmarked = activeTab !== undefined && bookmarks.some((b) => b.url === activeTab.url);

  return (
    <div
      data-testid="browser-app"
      className="absolute inset-0 flex flex-col overflow-hidden bg-white font-inter"
      style={{ zIndex }}
      onPointerDownCapture={onFocus}
    >
      <TabStrip
        tabs={tabs.tabs}
        active={tabs.active}
        onSwitch={tabs.switchTab}
        onClose={tabs.closeTab}
        onNew={() => void tabs.newTab()}
      />
      <TopBar
        address={address}
        onAddressChange={setAddress}
        onAddressFocus={(focused) => {
          addressFocused.current = focused;
        }}
        onGo={() => void go(address)}
        bookmarked={bookmarked}
        onToggleBookmark={() => {
          if (!activeTab) return;
          changeBookmarks(
            toggledBookmark(readEntries(BOOKMARKS_KEY), activeTab.url, activeTab.title, Date.now()),
          );
        }}
        onBack={() => {
          act('back');
        }}
        onForward={() => {
          act('forward');
        }}
        onReload={() => void go(activeTab?.url ?? '')}
        onHome={() => void go(HOME_URL)}
        onFind={() => {
          if (findOpen) closeFind();
          else setFindOpen(true);
        }}
        onBookmarks={() => {
          openPage('bookmarks');
        }}
        onHistory={() => {
          openPage('history');
        }}
        onOptions={() => {
          setOptionsOpen((open) => !open);
        }}
        onClose={onClose}
      />
      {findOpen && (
        <FindBar
          query={findQuery}
          onQueryChange={setFindQuery}
          onFind={(dir) => {
            const query = findQuery.trim();
            if (query !== '') act('find', { query, dir });
          }}
          onClose={closeFind}
        />
      )}
      {optionsOpen && (
        <OptionsBar
          zoom={activeTab?.zoom ?? 1}
          copied={copied}
          onZoom={(direction) => {
            if (activeTab) setZoom(stepZoom(activeTab.zoom, direction));
          }}
          onResetZoom={() => {
            setZoom(1);
          }}
          onCopyLink={() => void copyLink()}
          onOpenOutside={() => {
            if (activeTab && isInApp()) openExternalUrl(activeTab.url);
          }}
        />
      )}
      <div className="flex min-h-0 flex-1">
        <div
          ref={areaRef}
          data-testid="browser-page-area"
          className="relative min-w-0 flex-1 bg-surface-grey"
        >
          {!inApp ? (
            <p className="m-0 mt-24 text-center text-sm text-black/50">
              The embedded browser runs inside the DevodIZ app.
            </p>
          ) : (
            activeTab &&
            !activeTab.ready && (
              <div className="mt-24 flex flex-col items-center gap-3 text-sm text-black/50">
                <SpinningRing size={28} />
                Starting browser…
              </div>
            )
          )}
          {page === 'bookmarks' && (
            <EntriesPage
              title="Bookmarks"
              entries={bookmarks}
              emptyText="No bookmarks yet — hit the star in the address bar to save a page."
              onOpen={(url) => void go(url)}
              onRemove={(ts) => {
                changeBookmarks(bookmarks.filter((entry) => entry.ts !== ts));
              }}
              onBack={() => {
                setPage(null);
              }}
            />
          )}
          {page === 'history' && (
            <EntriesPage
              title="History"
              entries={history}
              emptyText="No history yet."
              onOpen={(url) => void go(url)}
              onRemove={(ts) => {
                changeHistory(history.filter((entry) => entry.ts !== ts));
              }}
              onClearAll={() => {
                changeHistory([]);
              }}
              onBack={() => {
                setPage(null);
              }}
            />
          )}
        </div>
        <SidePanel
          task={task}
          collapsed={collapsed}
          onToggle={() => {
            setCollapsed((now) => !now);
          }}
        />
      </div>
    </div>
  );
}
