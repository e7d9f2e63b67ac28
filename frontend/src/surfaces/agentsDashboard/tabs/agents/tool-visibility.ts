import type { ToolDetail, ToolProvider } from './tool-providers';

export interface VisibleProvider {
  provider: ToolProvider;
  tools: readonly ToolDetail[];
}

export interface VisibleGroup {
  label: 'Plugins' | 'MCP Servers';
  providers: readonly VisibleProvider[];
}

const GROUPS = [
  { label: 'Plugins', kind: 'Plugin' },
  { label: 'MCP Servers', kind: 'MCP Server' },
] as const;

/**
 * The picker's groups for `search`: a tool shows when its name, its
 * description or its provider's name contains the text, case aside; providers
 * with no tool showing, and groups with no provider, are left out.
 */
export function visibleGroups(providers: readonly ToolProvider[], search: string): VisibleGroup[] {
  const wanted = search.toLowerCase();
  const has = (text: string) => text.toLowerCase().includes(wanted);
  return GROUPS.flatMap(({ label, kind }) => {
    const shown = providers.flatMap((provider) => {
      if (provider.kind !== kind) return [];
      const tools = has(provider.name)
        ? provider.toolDetails
        : provider.toolDetails.filter((tool) => has(tool.name) || has(tool.description));
      return tools.length > 0 ? [{ provider, tools }] : [];
    });
    return shown.length > 0 ? [{ label, providers: shown }] : [];
  });
}
