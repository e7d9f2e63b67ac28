import type { CatalogEntry, ConnectorStatus } from './catalog';

/** What a connector's chip shows: its text, its colour class, and a spinner or a check. */
export interface ChipLook {
  label: string;
  colorClass: string;
  icon?: 'spinner' | 'check';
}

/** The chip of an entry in its status, first match wins; null draws none. */
export function chipLook(
  entry: CatalogEntry,
  status: ConnectorStatus | undefined,
): ChipLook | null {
  if (status === 'connecting')
    return { label: 'Connecting…', colorClass: 'text-ink', icon: 'spinner' };
  if (status === 'authorizing')
    return { label: 'Signing in…', colorClass: 'text-ink', icon: 'spinner' };
  if (status === 'error') return { label: 'Failed', colorClass: 'text-[#C0392B]' };
  if (entry.connected) return { label: 'Connected', colorClass: 'text-[#0F9D58]', icon: 'check' };
  if (entry.needs_client_setup) return { label: 'Setup required', colorClass: 'text-[#B8860B]' };
  if (entry.needs_auth) return { label: 'Needs sign-in', colorClass: 'text-[#B8860B]' };
  return null;
}
