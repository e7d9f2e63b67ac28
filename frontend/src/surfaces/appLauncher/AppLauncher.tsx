import { LayoutGrid, Search } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { isLinux } from '../../desktop/is-linux';
import { platform } from '../../platform/platform';
import type { SurfaceProps } from '../surface-contract';
import { CloseButton } from '../../ui/CloseButton';
import { Pill } from '../../ui/Pill';
import { AppTile } from './AppTile';
import { collectEntries, hostKind } from './collect-entries';
import {
  BUILT_IN_ENTRIES,
  categoryChips,
  type CategoryFilter,
  EXEC_PREFIX,
  filterEntries,
  INTERNAL_PREFIX,
  launchLine,
  type LauncherEntry,
} from './launcher-entries';

const HOST = hostKind(navigator.userAgent, isLinux);

/** The panel that starts the desktop's tools and the installed applications. */
export default function AppLauncher({
  onClose,
  onLaunchInternal,
  zIndex,
}: SurfaceProps<'appLauncher'>) {
  const [installed, setInstalled] = useState<LauncherEntry[]>([]);
  const [loading, setLoading] = useState(true);
  const [search, setSearch] = useState('');
  const [searching, setSearching] = useState(false);
  const [category, setCategory] = useState<CategoryFilter>('All');
  const searchField = useRef<HTMLInputElement>(null);

  useEffect(() => {
    let live = true;
    void collectEntries(platform, HOST)
      .catch((error: unknown) => {
        console.error('[launcher] collecting applications failed:', error);
        return [];
      })
      .then((entries) => {
        if (!live) return;
        setInstalled(entries);
        setLoading(false);
      });
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    if (searching) searchField.current?.focus();
  }, [searching]);

  const all = useMemo(() => [...BUILT_IN_ENTRIES, ...installed], [installed]);
  const chips = useMemo(() => categoryChips(all), [all]);
  const shown = filterEntries(all, search, category);

  const launch = (entry: LauncherEntry) => {
    if (entry.path.startsWith(INTERNAL_PREFIX)) {
      onLaunchInternal(entry.path);
      return;
    }
    if (entry.path.startsWith(EXEC_PREFIX)) {
      const line = launchLine(entry.path);
      if (line) {
        platform.runCommand(line).catch((error: unknown) => {
          console.error('[launcher] failed to start', entry.name, error);
        });
      }
    } else {
      platform.openPath(entry.path).catch((error: unknown) => {
        console.error('[launcher] failed to open', entry.path, error);
      });
    }
    onClose();
  };

  return (
    <div className="fixed inset-0" style={{ zIndex }} onClick={onClose} data-testid="app-launcher">
      <div
        role="dialog"
        aria-label="Applications"
        className="absolute bottom-[110px] left-[calc(50%-455px)] flex h-[520px] w-[740px] flex-col gap-3 rounded-[16px] bg-white/75 p-5 shadow-xl backdrop-blur-[30px]"
        onClick={(event) => {
          event.stopPropagation();
        }}
      >
        <header className="flex items-center gap-3">
          <LayoutGrid size={20} className="text-ink" aria-hidden />
          <span className="h-5 w-px bg-black/15" />
          <h2 className="m-0 flex-1 text-lg font-bold text-ink">Applications</h2>
          <button
            type="button"
            aria-label="Search"
            aria-pressed={searching}
            className="flex h-7 w-7 cursor-pointer items-center justify-center rounded-full border-none bg-black/5"
            onClick={() => {
              if (searching) setSearch('');
              setSearching(!searching);
            }}
          >
            <Search size={15} />
          </button>
          <CloseButton onClose={onClose} />
        </header>
        {searching && (
          <input
            ref={searchField}
            type="search"
            aria-label="Search applications"
            placeholder="Search applications…"
            value={search}
            onChange={(event) => {
              setSearch(event.target.value);
            }}
            className="rounded-sm border border-black/15 bg-white px-3 py-2 text-sm text-ink outline-none focus:border-blue"
          />
        )}
        <div
          className="flex shrink-0 gap-2 overflow-x-auto pb-1"
          role="toolbar"
          aria-label="Categories"
        >
          {chips.map((chip) => (
            <Pill
              key={chip}
              selected={chip === category}
              onClick={() => {
                setCategory(chip);
              }}
            >
              {chip}
            </Pill>
          ))}
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto">
          {loading ? (
            <p className="text-center text-sm text-black/50">Loading applications...</p>
          ) : shown.length === 0 ? (
            <p className="text-center text-sm text-black/50">No applications found</p>
          ) : (
            <div className="grid grid-cols-5 gap-2" role="list">
              {shown.map((entry) => (
                <div role="listitem" key={entry.path + entry.name}>
                  <AppTile
                    app={entry}
                    isLinux={HOST === 'linux'}
                    onClick={() => {
                      launch(entry);
                    }}
                  />
                </div>
              ))}
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
