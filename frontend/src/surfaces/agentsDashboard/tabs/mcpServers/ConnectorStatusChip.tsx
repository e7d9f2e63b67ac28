import { Check, Loader2 } from 'lucide-react';
import { Pill } from '../../../../ui/Pill';
import type { CatalogEntry, ConnectorStatus } from './catalog';
import { chipLook } from './status-chip';

export interface ConnectorStatusChipProps {
  entry: CatalogEntry;
  status: ConnectorStatus | undefined;
}

/** The connector's state in a small pill; nothing for an idle entry with nothing to report. */
export function ConnectorStatusChip({ entry, status }: ConnectorStatusChipProps) {
  const look = chipLook(entry, status);
  if (!look) return null;
  return (
    <Pill>
      <span
        data-status-chip={look.label}
        className={`inline-flex items-center gap-1 ${look.colorClass}`}
      >
        {look.icon === 'spinner' && (
          <Loader2 size={12} className="animate-spin" aria-hidden="true" />
        )}
        {look.icon === 'check' && <Check size={12} aria-hidden="true" />}
        {look.label}
      </span>
    </Pill>
  );
}
