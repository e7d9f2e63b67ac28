import { Loader2 } from 'lucide-react';
import type { ConnectorStatus } from './catalog';

export interface ConnectButtonLabelProps {
  status: ConnectorStatus | undefined;
  idle: string;
}

/** A connect button's face: a spinner with "Authorize…" or "Connecting…" while busy, else its own text. */
export function ConnectButtonLabel({ status, idle }: ConnectButtonLabelProps) {
  if (status !== 'authorizing' && status !== 'connecting') return <>{idle}</>;
  return (
    <span className="inline-flex items-center gap-1.5">
      <Loader2 size={14} className="animate-spin" aria-hidden="true" />
      {status === 'authorizing' ? 'Authorize…' : 'Connecting…'}
    </span>
  );
}
