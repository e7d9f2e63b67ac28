export type LibraryTab = 'library' | 'activity' | 'schedules';

export interface LibraryTabsProps {
  tab: LibraryTab;
  onTab: (tab: LibraryTab) => void;
  graphCount: number;
  activeCount: number;
}

const TABS: readonly { id: LibraryTab; label: string }[] = [
  { id: 'library', label: 'Library' },
  { id: 'activity', label: 'Activity' },
  { id: 'schedules', label: 'Schedules' },
];

/** The library's three tabs; library and activity count their entries when there are any. */
export function LibraryTabs({ tab, onTab, graphCount, activeCount }: LibraryTabsProps) {
  const counts: Partial<Record<LibraryTab, number>> = {
    library: graphCount,
    activity: activeCount,
  };
  return (
    <div role="tablist" className="flex gap-1 border-b border-black/10">
      {TABS.map(({ id, label }) => {
        const count = counts[id] ?? 0;
        return (
          <button
            key={id}
            type="button"
            role="tab"
            data-tab={id}
            aria-selected={tab === id}
            onClick={() => {
              onTab(id);
            }}
            className={`-mb-px border-b-2 px-3 py-2 text-sm font-semibold ${
              tab === id ? 'border-blue text-blue' : 'border-transparent text-grey hover:text-ink'
            }`}
          >
            {count > 0 ? `${label} (${String(count)})` : label}
          </button>
        );
      })}
    </div>
  );
}
