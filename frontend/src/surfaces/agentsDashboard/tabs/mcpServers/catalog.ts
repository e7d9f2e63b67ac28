import { isPlainObject } from '../../../../lib/plain-object';

/** A connector of the agent's catalog, as far as the directory reads it; a field of the wrong type is absent. */
export interface CatalogEntry {
  id: string;
  name?: string;
  developer?: string;
  short?: string;
  long?: string;
  badge?: string;
  verified: boolean;
  popularity: number;
  connected: boolean;
  needs_auth: boolean;
  needs_client_setup: boolean;
  oauth_client_required: boolean;
  oauth_setup_help?: string;
  oauth_setup_url?: string;
  links: { author?: string; docs?: string; support?: string; privacy?: string };
  transport?: string;
  url?: string;
  command?: string;
  args: readonly string[];
  capabilities?: string;
  tools_preview: readonly string[];
  category: readonly string[];
}

/** Where a connector stands in this view; none is idle. */
export type ConnectorStatus = 'connecting' | 'authorizing' | 'error';

const text = (value: unknown) => (typeof value === 'string' ? value : undefined);
const flag = (value: unknown) => value === true;
const texts = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : [];

function readLinks(value: unknown): CatalogEntry['links'] {
  if (!isPlainObject(value)) return {};
  const links: Record<string, string> = {};
  for (const name of ['author', 'docs', 'support', 'privacy'] as const) {
    const link = text(value[name]);
    if (link !== undefined && link !== '') links[name] = link;
  }
  return links;
}

function readEntry(raw: unknown): CatalogEntry | undefined {
  if (!isPlainObject(raw)) return undefined;
  const id = text(raw.id);
  if (id === undefined || id === '') return undefined;
  const popularity = raw.popularity;
  const entry: CatalogEntry = {
    id,
    verified: flag(raw.verified),
    popularity: typeof popularity === 'number' && Number.isFinite(popularity) ? popularity : 0,
    connected: flag(raw.connected),
    needs_auth: flag(raw.needs_auth),
    needs_client_setup: flag(raw.needs_client_setup),
    oauth_client_required: flag(raw.oauth_client_required),
    links: readLinks(raw.links),
    args: texts(raw.args),
    tools_preview: texts(raw.tools_preview),
    category: texts(raw.category),
  };
  const optional = [
    'name',
    'developer',
    'short',
    'long',
    'badge',
    'oauth_setup_help',
    'oauth_setup_url',
    'transport',
    'url',
    'command',
    'capabilities',
  ] as const;
  for (const field of optional) {
    const value = text(raw[field]);
    if (value !== undefined) entry[field] = value;
  }
  return entry;
}

/** The entries of a GET /api/mcp/catalog reply: `servers` that is not a list is empty, entries without a text id are skipped. */
export function readCatalog(reply: unknown): CatalogEntry[] {
  const servers = isPlainObject(reply) ? reply.servers : undefined;
  if (!Array.isArray(servers)) return [];
  return servers.map(readEntry).filter((entry): entry is CatalogEntry => entry !== undefined);
}

/** The badge filters of the list page. */
export type BadgeFilter = 'all' | 'official' | 'community';

/** The entries that pass the badge filter and the search, in catalog order. */
export function filterCatalog(
  entries: readonly CatalogEntry[],
  badge: BadgeFilter,
  search: string,
): readonly CatalogEntry[] {
  const wanted = search.trim().toLowerCase();
  return entries.filter((entry) => {
    if (badge !== 'all' && entry.badge !== badge) return false;
    if (wanted === '') return true;
    const holds = (value: string | undefined) => (value ?? '').toLowerCase().includes(wanted);
    return (
      holds(entry.name) ||
      holds(entry.developer) ||
      holds(entry.short) ||
      entry.category.some((item) => holds(item))
    );
  });
}

/** The popularity as the card shows it: millions with "M", thousands with "K", else as it is. */
export function formatPopularity(value: number): string {
  if (value >= 1_000_000) return `${(value / 1_000_000).toFixed(1)}M`;
  if (value >= 1_000) return `${(value / 1_000).toFixed(1)}K`;
  return String(value);
}

/** The badge's colour class: official green, everything else grey. */
export const badgeClass = (badge: string | undefined) =>
  badge === 'official' ? 'text-[#0F9D58]' : 'text-[#8A8A8E]';

/** "Github" for "github": the first letter in upper case. */
export const capitalise = (word: string) => word.charAt(0).toUpperCase() + word.slice(1);

/** What a connector's reply to connect (or reconnect) means for its status. */
export type ConnectOutcome = 'setup' | 'authorizing' | 'connected' | 'error';

/** Reads a connect reply, first match wins: setup, sign-in, success, else a failure. */
export function connectOutcome(reply: unknown): ConnectOutcome {
  if (!isPlainObject(reply)) return 'error';
  if (reply.needs_client_setup === true) return 'setup';
  if (reply.pending_auth === true) return 'authorizing';
  if (reply.success === true) return 'connected';
  return 'error';
}

/** Reads a set-client reply: sign-in, success, else a failure. */
export function setClientOutcome(reply: unknown): Exclude<ConnectOutcome, 'setup'> {
  if (!isPlainObject(reply)) return 'error';
  if (reply.pending_auth === true) return 'authorizing';
  if (reply.success === true) return 'connected';
  return 'error';
}

/** The client form shows only for an unconnected entry whose provider wants the user's own OAuth client. */
export const needsClientForm = (entry: CatalogEntry) =>
  !entry.connected && entry.oauth_client_required && entry.needs_client_setup;

/** What the detail page lists as the connector's address or command. */
export function connectorTarget(entry: CatalogEntry): string {
  if (entry.url) return entry.url;
  if (entry.command) return [entry.command, ...entry.args].join(' ');
  return '';
}
