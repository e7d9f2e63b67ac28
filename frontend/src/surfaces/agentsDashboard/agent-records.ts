import { isPlainObject } from '../../lib/plain-object';
import { agentRequest, listOf, replyObject } from './agents-api';

/** One record of GET /api/agents as the agent sent it: a plugin, or an MCP server when external. */
export type AgentRecord = Readonly<Record<string, unknown>>;

/** Whether a record is an MCP server: its `type`, taken as text, is "external". */
export const isExternal = (record: AgentRecord): boolean => String(record.type) === 'external';

/**
 * GET /api/agents: the records that are objects, in the order received (a
 * missing or wrong-typed `agents` reads as empty). Rejects when the request
 * fails, is refused or runs past its limit.
 */
export async function fetchAgentRecords(): Promise<AgentRecord[]> {
  const response = await agentRequest('the agents list', '/api/agents');
  if (!response.ok) throw new Error(`GET /api/agents answered ${String(response.status)}`);
  const body = await replyObject(response);
  return listOf(body.agents).filter(isPlainObject);
}
