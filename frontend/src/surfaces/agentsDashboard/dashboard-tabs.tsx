import {
  Bot,
  LayoutDashboard,
  LayoutGrid,
  Puzzle,
  Server,
  Settings,
  Sparkles,
  Workflow,
  type LucideIcon,
} from 'lucide-react';
import type { ComponentType } from 'react';
import { lazySurface } from '../../ui/lazy-surface';
import type { DashboardTabProps } from './tab-props';

/** Where a tab sits in the sidebar: in the list from the top, or at the bottom. */
export type TabPlace = 'top' | 'bottom';

export interface DashboardTab {
  id: string;
  /** The sidebar's text; in lower case, what the open parameter `tab` names it by. */
  label: string;
  icon: LucideIcon;
  place: TabPlace;
  /** The tab's page, loaded when it is first selected. */
  page: ComponentType<DashboardTabProps>;
}

/** The page of a tab's module, by the name it exports, loaded on first use. */
function lazyPage<K extends string>(
  load: () => Promise<Record<K, ComponentType<DashboardTabProps>>>,
  name: K,
): ComponentType<DashboardTabProps> {
  return lazySurface(
    () => load().then((module) => ({ default: module[name] })),
    <div className="p-8 text-sm text-grey">Loading...</div>,
  );
}

const OVERVIEW: DashboardTab = {
  id: 'overview',
  label: 'Overview',
  icon: LayoutDashboard,
  place: 'top',
  page: lazyPage(() => import('./tabs/overview/SystemOverviewPage'), 'SystemOverviewPage'),
};

/**
 * The dashboard's tabs in sidebar order, Overview first (the one shown at
 * start). One row per tab; each page lives in its own folder under `tabs/`.
 */
export const DASHBOARD_TABS: readonly DashboardTab[] = [
  OVERVIEW,
  {
    id: 'agents',
    label: 'Agents',
    icon: Bot,
    place: 'top',
    page: lazyPage(() => import('./tabs/agents/SpecializedAgentsView'), 'SpecializedAgentsView'),
  },
  {
    id: 'workflows',
    label: 'Workflows',
    icon: Workflow,
    place: 'top',
    page: lazyPage(() => import('./workflows/WorkflowLibraryPage'), 'WorkflowLibraryPage'),
  },
  {
    id: 'plugins',
    label: 'Plugins',
    icon: Puzzle,
    place: 'top',
    page: lazyPage(() => import('./tabs/plugins/PluginsRegistry'), 'PluginsRegistry'),
  },
  {
    id: 'skills',
    label: 'Skills',
    icon: Sparkles,
    place: 'top',
    page: lazyPage(() => import('./tabs/skills/SkillsRegistry'), 'SkillsRegistry'),
  },
  {
    id: 'mcpServers',
    label: 'MCP Servers',
    icon: Server,
    place: 'top',
    page: lazyPage(() => import('./tabs/mcpServers/McpDirectory'), 'McpDirectory'),
  },
  {
    id: 'startupCards',
    label: 'Startup Cards',
    icon: LayoutGrid,
    place: 'bottom',
    page: lazyPage(() => import('./tabs/startupCards/StartupCardsPage'), 'StartupCardsPage'),
  },
  {
    id: 'settings',
    label: 'Settings',
    icon: Settings,
    place: 'bottom',
    page: lazyPage(() => import('./tabs/settings/SettingsPage'), 'SettingsPage'),
  },
];

/**
 * The tab an open parameter asks for: the tab whose label, in lower case, is
 * the text (case and surrounding blanks aside); Overview for anything else,
 * a missing parameter or one that is not a text.
 */
export function tabOf(param: unknown): DashboardTab {
  if (typeof param !== 'string') return OVERVIEW;
  const wanted = param.trim().toLowerCase();
  return DASHBOARD_TABS.find((tab) => tab.label.toLowerCase() === wanted) ?? OVERVIEW;
}
