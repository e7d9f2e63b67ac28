import { BadgeCheck, Loader2, Plus } from 'lucide-react';
import { memo } from 'react';
import {
  badgeClass,
  capitalise,
  formatPopularity,
  type CatalogEntry,
  type ConnectorStatus,
} from './catalog';
import { ConnectorLogo } from './ConnectorLogo';
import { ConnectorStatusChip } from './ConnectorStatusChip';

export interface ConnectorCardProps {
  entry: CatalogEntry;
  status: ConnectorStatus | undefined;
  /** Left out by the search: the card stays, unseen, for when the search takes it in again. */
  hidden: boolean;
  onOpen: (entry: CatalogEntry) => void;
  onConnect: (entry: CatalogEntry) => void;
}

/**
 * One connector of the directory's grid; a click opens its detail page. A catalog holds
 * a thousand or more: a card draws again only when its own entry, status or visibility
 * changes.
 */
export const ConnectorCard = memo(function ConnectorCard({
  entry,
  status,
  hidden,
  onOpen: openEntry,
  onConnect: connectEntry,
}: ConnectorCardProps) {
  const busy = status === 'connecting' || status === 'authorizing';
  const onOpen = () => {
    openEntry(entry);
  };
  return (
    <div
      role="button"
      tabIndex={0}
      hidden={hidden}
      data-connector={entry.id}
      onClick={onOpen}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onOpen();
        }
      }}
      className="flex cursor-pointer flex-col gap-2 rounded-md border border-black/10 bg-white p-4 text-left hover:border-black/20"
    >
      <div className="flex items-start gap-3">
        <ConnectorLogo id={entry.id} name={entry.name} size={40} />
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-1.5">
            <span className="truncate text-sm font-bold text-ink">{entry.name ?? '?'}</span>
            {entry.verified && (
              <BadgeCheck size={14} className="text-[#0F9D58]" aria-label="verified" />
            )}
            {entry.badge && (
              <span className={`text-[11px] font-semibold ${badgeClass(entry.badge)}`}>
                {capitalise(entry.badge)}
              </span>
            )}
          </div>
          <div className="truncate text-xs text-grey">
            {entry.developer ?? ''}
            {entry.popularity !== 0 && ` · ${formatPopularity(entry.popularity)}`}
          </div>
        </div>
        {!entry.connected && (
          <button
            type="button"
            title={entry.needs_client_setup ? 'Setup required' : 'Connect'}
            aria-label={entry.needs_client_setup ? 'Setup required' : 'Connect'}
            disabled={status !== undefined}
            onClick={(event) => {
              event.stopPropagation();
              if (entry.needs_client_setup) onOpen();
              else connectEntry(entry);
            }}
            className="flex h-7 w-7 shrink-0 cursor-pointer items-center justify-center rounded-full border border-black/15 bg-white text-ink hover:bg-black/5 disabled:cursor-default disabled:opacity-50"
          >
            {busy ? (
              <Loader2 size={14} className="animate-spin" aria-hidden="true" />
            ) : (
              <Plus size={14} aria-hidden="true" />
            )}
          </button>
        )}
      </div>
      {entry.short && <p className="m-0 line-clamp-2 text-[13px] text-ink/80">{entry.short}</p>}
      <div>
        <ConnectorStatusChip entry={entry} status={status} />
      </div>
    </div>
  );
});
