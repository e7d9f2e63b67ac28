import type { AgentRecord } from './agent-records';

/** The plugin records the frame loads once and the Plugins tab shows. */
export interface PluginRecords {
  /** The records of GET /api/agents that are not MCP servers, in the order received. */
  records: readonly AgentRecord[];
  /** True until the frame's first request settles. */
  loading: boolean;
  /** Asks the agent for the records again (after a change the tab made). */
  reload: () => void;
}

/**
 * What the frame hands every tab. Only the Plugins tab reads it; the others
 * take nothing from the frame and load their own data when mounted.
 */
export interface DashboardTabProps {
  plugins: PluginRecords;
}
