import { ArrowLeft, BadgeCheck, RefreshCw } from 'lucide-react';
import {
  badgeClass,
  capitalise,
  needsClientForm,
  type CatalogEntry,
  type ConnectorStatus,
} from './catalog';
import { ClientSetupForm } from './ClientSetupForm';
import { ConnectButtonLabel } from './ConnectButtonLabel';
import { ConnectorFacts } from './ConnectorFacts';
import { ConnectorLogo } from './ConnectorLogo';

export interface ConnectorDetailProps {
  entry: CatalogEntry;
  status: ConnectorStatus | undefined;
  onBack: () => void;
  onConnect: () => void;
  onReconnect: () => void;
  onDisconnect: () => void;
  onSetupClient: (clientId: string, clientSecret: string) => void;
  onOpen: (url: string) => void;
}

const TRUST_NOTICE =
  "Only use connectors from developers you trust. DevodIZ does not control which tools developers make available and cannot verify that they will work as intended or that they won't change.";

function ChipSection({ title, items }: { title: string; items: readonly string[] }) {
  if (items.length === 0) return null;
  return (
    <section aria-label={title} className="flex flex-col gap-2">
      <h4 className="m-0 text-[13px] font-bold text-ink">
        {title} <span className="font-normal text-grey">{items.length}</span>
      </h4>
      <div className="flex flex-wrap gap-1.5">
        {items.map((item, index) => (
          <span
            key={`${String(index)}:${item}`}
            className="rounded-full bg-black/5 px-2.5 py-0.5 text-xs text-ink"
          >
            {item}
          </span>
        ))}
      </div>
    </section>
  );
}

/** A connector's own page: its actions, the client form where one is needed, and what is known of it. */
export function ConnectorDetail({
  entry,
  status,
  onBack,
  onConnect,
  onReconnect,
  onDisconnect,
  onSetupClient,
  onOpen,
}: ConnectorDetailProps) {
  const clientForm = needsClientForm(entry);
  const author = entry.links.author;
  return (
    <div data-testid="connector-detail" className="flex flex-col gap-5 p-8">
      <button
        type="button"
        onClick={onBack}
        className="inline-flex w-fit cursor-pointer items-center gap-1 border-none bg-transparent p-0 text-[13px] font-semibold text-blue"
      >
        <ArrowLeft size={14} aria-hidden="true" /> Back
      </button>
      <header className="flex items-center gap-4">
        <ConnectorLogo id={entry.id} name={entry.name} size={52} />
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-2">
            <h2 className="m-0 truncate text-[20px] font-bold text-ink">{entry.name ?? '?'}</h2>
            {entry.verified && (
              <BadgeCheck size={16} className="text-[#0F9D58]" aria-label="verified" />
            )}
            {entry.badge && (
              <span className={`text-xs font-semibold ${badgeClass(entry.badge)}`}>
                {capitalise(entry.badge)}
              </span>
            )}
          </div>
          <div className="text-[13px] text-grey">{`by ${entry.developer ?? ''}`}</div>
        </div>
        {entry.connected ? (
          <div className="flex items-center gap-2">
            <button
              type="button"
              title="Reconnect"
              aria-label="Reconnect"
              disabled={status !== undefined}
              onClick={onReconnect}
              className="flex h-8 w-8 cursor-pointer items-center justify-center rounded-sm border border-black/15 bg-white text-ink disabled:opacity-50"
            >
              <RefreshCw size={15} aria-hidden="true" />
            </button>
            <button
              type="button"
              onClick={onDisconnect}
              className="cursor-pointer rounded-sm border border-[#C0392B]/40 bg-white px-3 py-1.5 text-sm font-semibold text-[#C0392B]"
            >
              Disconnect
            </button>
          </div>
        ) : (
          !clientForm && (
            <button
              type="button"
              disabled={status !== undefined}
              onClick={onConnect}
              className="cursor-pointer rounded-sm border-none bg-blue px-4 py-2 text-sm font-semibold text-white disabled:cursor-default disabled:opacity-50"
            >
              <ConnectButtonLabel status={status} idle="Connect" />
            </button>
          )
        )}
      </header>
      {clientForm && (
        <ClientSetupForm
          entry={entry}
          status={status}
          onSetupClient={onSetupClient}
          onOpen={onOpen}
        />
      )}
      {!clientForm && status === 'authorizing' && (
        <p className="m-0 text-[13px] text-ink">
          Complete the sign-in window to finish connecting — it closes automatically once
          you&apos;re authorized.
        </p>
      )}
      {!clientForm && status === 'error' && (
        <p className="m-0 text-[13px] text-[#C0392B]">
          Couldn&apos;t connect. Check your network or try Reconnect.
        </p>
      )}
      {(entry.long ?? entry.short) && (
        <p className="m-0 text-sm whitespace-pre-line text-ink">{entry.long ?? entry.short}</p>
      )}
      <div className="text-[13px] text-grey">
        Developed by{' '}
        {author ? (
          <button
            type="button"
            onClick={() => {
              onOpen(author);
            }}
            className="cursor-pointer border-none bg-transparent p-0 text-[13px] font-semibold text-blue"
          >
            {entry.developer ?? author}
          </button>
        ) : (
          <span className="text-ink">{entry.developer ?? ''}</span>
        )}
      </div>
      <p className="m-0 rounded-md bg-black/5 p-3 text-xs text-grey">{TRUST_NOTICE}</p>
      <ChipSection title="Tools" items={entry.tools_preview} />
      <ChipSection title="Categories" items={entry.category} />
      <ConnectorFacts entry={entry} onOpen={onOpen} />
    </div>
  );
}
