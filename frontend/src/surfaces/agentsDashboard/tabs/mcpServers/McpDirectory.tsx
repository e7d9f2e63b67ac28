import { Plug, Search } from 'lucide-react';
import { useCallback, useMemo, useState } from 'react';
import { openExternalUrl } from '../../../../lib/url-policy';
import { Pill } from '../../../../ui/Pill';
import { SpinningRing } from '../../../../ui/SpinningRing';
import { filterCatalog, type BadgeFilter, type CatalogEntry } from './catalog';
import { ConnectorCard } from './ConnectorCard';
import { ConnectorDetail } from './ConnectorDetail';
import { OAuthSignIn } from './OAuthSignIn';
import { useMcpDirectory } from './useMcpDirectory';

const FILTERS: readonly [BadgeFilter, string][] = [
  ['all', 'All'],
  ['official', 'Official'],
  ['community', 'Community'],
];

// Links from the catalog leave the desktop only as web, mail or phone addresses.
const openLink = (url: string) => {
  openExternalUrl(url);
};

/** The MCP Servers tab: the agent's directory of connectors, their detail pages and their sign-ins. */
export function McpDirectory() {
  const directory = useMcpDirectory();
  const [search, setSearch] = useState('');
  const [badge, setBadge] = useState<BadgeFilter>('all');
  const [openId, setOpenId] = useState<string | null>(null);
  const { entries, statuses, reload, connect, setClient, disconnect } = directory;
  const opened = openId === null ? undefined : entries.find((entry) => entry.id === openId);
  const shown = useMemo(
    () => new Set(filterCatalog(entries, badge, search)),
    [entries, badge, search],
  );
  const openEntry = useCallback(
    (entry: CatalogEntry) => {
      setOpenId(entry.id);
      void reload();
    },
    [reload],
  );
  const connectEntry = useCallback(
    (entry: CatalogEntry) => {
      void connect(entry);
    },
    [connect],
  );

  if (opened) {
    return (
      <div data-testid="mcp-directory" className="h-full overflow-y-auto bg-surface-grey">
        <ConnectorDetail
          entry={opened}
          status={statuses[opened.id]}
          onBack={() => {
            setOpenId(null);
          }}
          onConnect={() => void connect(opened)}
          onReconnect={() => void connect(opened, true)}
          onDisconnect={() => void disconnect(opened)}
          onSetupClient={(clientId, clientSecret) => void setClient(opened, clientId, clientSecret)}
          onOpen={openLink}
        />
        <OAuthSignIn />
      </div>
    );
  }

  return (
    <div data-testid="mcp-directory" className="h-full overflow-y-auto bg-surface-grey">
      <div className="flex flex-col gap-5 p-8">
        <header className="flex items-center gap-3">
          <span className="flex h-10 w-10 items-center justify-center rounded-md bg-indigo text-white">
            <Plug size={20} aria-hidden="true" />
          </span>
          <div>
            <h2 className="m-0 text-[22px] font-bold text-ink">Directory</h2>
            <p className="m-0 text-[13px] text-grey">
              Connect external services and tools via the Model Context Protocol (MCP).
            </p>
          </div>
        </header>
        <div className="flex items-center gap-3">
          <label className="flex flex-1 items-center gap-2 rounded-sm border border-black/15 bg-white px-3 py-2">
            <Search size={15} className="text-grey" aria-hidden="true" />
            <input
              type="search"
              value={search}
              placeholder="Search connectors…"
              aria-label="Search connectors…"
              spellCheck={false}
              onChange={(event) => {
                setSearch(event.target.value);
              }}
              className="flex-1 border-none bg-transparent text-sm text-ink outline-none"
            />
          </label>
          <div className="flex gap-1.5" role="group" aria-label="Filter">
            {FILTERS.map(([value, label]) => (
              <Pill
                key={value}
                tone="blue"
                selected={badge === value}
                onClick={() => {
                  setBadge(value);
                }}
              >
                {label}
              </Pill>
            ))}
          </div>
        </div>
        {directory.loading ? (
          <div className="flex justify-center p-10">
            <SpinningRing />
          </div>
        ) : (
          <>
            {shown.size === 0 && (
              <p className="m-0 p-10 text-center text-sm text-grey">
                No connectors match your search.
              </p>
            )}
            {/* Every card stays mounted: a keystroke only hides and shows cards. */}
            <div
              hidden={shown.size === 0}
              className="grid grid-cols-[repeat(auto-fill,minmax(320px,1fr))] gap-4"
            >
              {entries.map((entry) => (
                <ConnectorCard
                  key={entry.id}
                  entry={entry}
                  status={statuses[entry.id]}
                  hidden={!shown.has(entry)}
                  onOpen={openEntry}
                  onConnect={connectEntry}
                />
              ))}
            </div>
          </>
        )}
      </div>
      <OAuthSignIn />
    </div>
  );
}
