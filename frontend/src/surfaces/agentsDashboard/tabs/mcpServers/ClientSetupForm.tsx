import { ExternalLink } from 'lucide-react';
import { useState } from 'react';
import { TextField } from '../../../../ui/TextField';
import type { CatalogEntry, ConnectorStatus } from './catalog';
import { ConnectButtonLabel } from './ConnectButtonLabel';

export interface ClientSetupFormProps {
  entry: CatalogEntry;
  status: ConnectorStatus | undefined;
  onSetupClient: (clientId: string, clientSecret: string) => void;
  onOpen: (url: string) => void;
}

/** The OAuth client a provider wants the user to register first, then "Save & Connect". */
export function ClientSetupForm({ entry, status, onSetupClient, onOpen }: ClientSetupFormProps) {
  const [clientId, setClientId] = useState('');
  const [clientSecret, setClientSecret] = useState('');
  const setupUrl = entry.oauth_setup_url;
  return (
    <div
      data-testid="client-setup"
      className="flex flex-col gap-3 rounded-md border border-black/10 bg-white p-4"
    >
      <p className="m-0 text-[13px] text-ink">
        {entry.oauth_setup_help ??
          'This connector requires you to register your own OAuth app with the provider first.'}
      </p>
      {setupUrl && (
        <button
          type="button"
          onClick={() => {
            onOpen(setupUrl);
          }}
          className="inline-flex w-fit cursor-pointer items-center gap-1 border-none bg-transparent p-0 text-[13px] font-semibold text-blue"
        >
          Create the OAuth App <ExternalLink size={13} aria-hidden="true" />
        </button>
      )}
      <TextField
        label="Client ID"
        value={clientId}
        onChange={setClientId}
        autoComplete="off"
        spellCheck={false}
      />
      <TextField
        label="Client Secret (if provided)"
        type="password"
        autoComplete="new-password"
        value={clientSecret}
        onChange={setClientSecret}
      />
      <button
        type="button"
        disabled={clientId.trim() === '' || status !== undefined}
        onClick={() => {
          onSetupClient(clientId, clientSecret);
        }}
        className="w-fit cursor-pointer rounded-sm border-none bg-blue px-4 py-2 text-sm font-semibold text-white disabled:cursor-default disabled:opacity-50"
      >
        <ConnectButtonLabel status={status} idle="Save & Connect" />
      </button>
    </div>
  );
}
