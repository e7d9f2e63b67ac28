import type { ToolDetail, ToolProvider } from './tool-providers';

/** The picker's groups, in the order they show, with the kind of provider each holds. */
export const TOOL_GROUPS = [
  { label: 'Plugins', kind: 'Plugin' },
  { label: 'MCP Servers', kind: 'MCP Server' },
] as const;

/**
 * The tools of `provider` the picker shows for `search`: a tool shows when its
 * name, its description or its provider's name contains the text, case aside.
 * When every tool shows, the provider's own list is given back, so that what
 * did not change keeps its identity from one keystroke to the next.
 */
export function visibleTools(provider: ToolProvider, search: string): readonly ToolDetail[] {
  const wanted = search.toLowerCase();
  const has = (text: string) => text.toLowerCase().includes(wanted);
  if (has(provider.name)) return provider.toolDetails;
  const shown = provider.toolDetails.filter((tool) => has(tool.name) || has(tool.description));
  return shown.length === provider.toolDetails.length ? provider.toolDetails : shown;
}
