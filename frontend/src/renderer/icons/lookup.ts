import type { LucideIcon } from 'lucide-react';
import { ICON_TABLE } from './icon-table';
import { normaliseIconName } from './normalise';

const BY_NAME = new Map<string, { lucideName: string; icon: LucideIcon }>(
  ICON_TABLE.flatMap(([lucideName, icon, names]) =>
    names.map((name) => [name, { lucideName, icon }] as const),
  ),
);

/** The icon a name selects, or undefined when the name is not text or not in the table. */
export function lookupIcon(name: unknown): { lucideName: string; icon: LucideIcon } | undefined {
  return typeof name === 'string' ? BY_NAME.get(normaliseIconName(name)) : undefined;
}
