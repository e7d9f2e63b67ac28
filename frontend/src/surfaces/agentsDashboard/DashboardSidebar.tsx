import { Bot, PanelLeftClose, PanelLeftOpen } from 'lucide-react';
import type { DashboardTab } from './dashboard-tabs';

export interface DashboardSidebarProps {
  tabs: readonly DashboardTab[];
  selected: string;
  collapsed: boolean;
  onSelect: (id: string) => void;
  onToggleCollapsed: () => void;
}

interface TabButtonProps {
  tab: DashboardTab;
  selected: boolean;
  collapsed: boolean;
  onSelect: (id: string) => void;
}

function TabButton({ tab, selected, collapsed, onSelect }: TabButtonProps) {
  const Icon = tab.icon;
  return (
    <button
      type="button"
      data-tab={tab.id}
      aria-current={selected ? 'page' : undefined}
      aria-label={tab.label}
      // Collapsed, the icon stands alone: its label shows as the tooltip.
      title={collapsed ? tab.label : undefined}
      onClick={() => {
        onSelect(tab.id);
      }}
      className={`flex w-full cursor-pointer items-center gap-3 rounded-sm border-none px-3 py-2.5 text-left text-sm font-semibold ${
        collapsed ? 'justify-center' : ''
      } ${selected ? 'bg-blue/10 text-blue' : 'bg-transparent text-ink/70 hover:bg-black/5'}`}
    >
      <Icon size={18} aria-hidden="true" className="shrink-0" />
      {!collapsed && <span className="truncate">{tab.label}</span>}
    </button>
  );
}

/** The dashboard's sidebar: the brand and its collapse, the tabs, and two tabs at the bottom. */
export function DashboardSidebar({
  tabs,
  selected,
  collapsed,
  onSelect,
  onToggleCollapsed,
}: DashboardSidebarProps) {
  const button = (tab: DashboardTab) => (
    <TabButton
      key={tab.id}
      tab={tab}
      selected={tab.id === selected}
      collapsed={collapsed}
      onSelect={onSelect}
    />
  );
  const Toggle = collapsed ? PanelLeftOpen : PanelLeftClose;
  return (
    <nav
      aria-label="Dashboard"
      data-collapsed={collapsed ? 'true' : 'false'}
      className={`flex shrink-0 flex-col gap-1 border-r border-black/10 bg-white p-3 ${
        collapsed ? 'w-[68px]' : 'w-[232px]'
      }`}
    >
      <div className={`mb-3 flex items-center gap-2 px-1 ${collapsed ? 'justify-center' : ''}`}>
        {!collapsed && (
          <>
            <span className="flex h-8 w-8 items-center justify-center rounded-sm bg-blue text-white">
              <Bot size={18} aria-hidden="true" />
            </span>
            <span className="flex-1 font-nunito text-lg font-black text-ink">DevodIZ</span>
          </>
        )}
        <button
          type="button"
          title={collapsed ? 'Expand' : 'Collapse'}
          aria-label={collapsed ? 'Expand' : 'Collapse'}
          onClick={onToggleCollapsed}
          className="flex cursor-pointer items-center justify-center rounded-sm border-none bg-transparent p-1.5 text-ink/60 hover:bg-black/5"
        >
          <Toggle size={18} aria-hidden="true" />
        </button>
      </div>
      {tabs.filter((tab) => tab.place === 'top').map(button)}
      <div className="flex-1" />
      {tabs.filter((tab) => tab.place === 'bottom').map(button)}
    </nav>
  );
}
