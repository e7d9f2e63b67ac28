// The terminal app's tab table: pure steps over its list and active index.

export interface TerminalTab {
  /** The tab's session id, which is also its list key. */
  ptyId: number;
  label: string;
}

export interface TabTable {
  tabs: readonly TerminalTab[];
  active: number;
}

/** A new tab at the end, labelled by the count of tabs after adding it, made active. */
export function addTab(table: TabTable | null, ptyId: number): TabTable {
  const tabs = [
    ...(table?.tabs ?? []),
    { ptyId, label: `Terminal ${(table?.tabs.length ?? 0) + 1}` },
  ];
  return { tabs, active: tabs.length - 1 };
}

/**
 * The table without the tab at `index`, or null when none is left. Removing a
 * tab at or before the active one moves the active index one left (not below
 * 0), so the same tab stays active, or the left neighbour of a closed active one.
 */
export function closeTab(table: TabTable, index: number): TabTable | null {
  const tabs = table.tabs.filter((_, i) => i !== index);
  if (tabs.length === 0) return null;
  const active = index <= table.active ? Math.max(0, table.active - 1) : table.active;
  return { tabs, active: Math.min(active, tabs.length - 1) };
}
