import { useState } from 'react';
import type { SurfaceProps } from '../surface-contract';
import { DashboardSidebar } from './DashboardSidebar';
import { DASHBOARD_TABS, tabOf } from './dashboard-tabs';
import { usePluginRecords } from './usePluginRecords';

/**
 * The console of what the agent keeps about itself, over the whole desktop: a
 * collapsible sidebar of eight tabs and the selected tab's page. Only that
 * page is mounted, so switching tabs drops the previous page's state.
 */
export default function AgentsDashboard({ initialTab }: SurfaceProps<'agentsDashboard'>) {
  const [selected, setSelected] = useState(() => tabOf(initialTab).id);
  const [collapsed, setCollapsed] = useState(false);
  const plugins = usePluginRecords();

  // A later open command that names another tab switches to it, in the same render.
  const [asked, setAsked] = useState(initialTab);
  if (asked !== initialTab) {
    setAsked(initialTab);
    setSelected(tabOf(initialTab).id);
  }

  const tab = DASHBOARD_TABS.find((t) => t.id === selected) ?? tabOf(undefined);
  const Page = tab.page;
  return (
    <div
      data-testid="agents-dashboard"
      data-tab={tab.id}
      className="absolute inset-0 flex bg-surface-grey font-nunito-sans text-ink"
    >
      <DashboardSidebar
        tabs={DASHBOARD_TABS}
        selected={tab.id}
        collapsed={collapsed}
        onSelect={setSelected}
        onToggleCollapsed={() => {
          setCollapsed((c) => !c);
        }}
      />
      <main className="relative min-w-0 flex-1 overflow-auto">
        <Page key={tab.id} plugins={plugins} />
      </main>
    </div>
  );
}
