import { agentPath } from '../../../../lib/agent-path';
import { fetchAgentRecords } from '../../agent-records';
import { AGENT_DRAFT_LIMIT_MS, agentRequest, replyObject } from '../../agents-api';
import type { AgentBody } from './agent-form';
import { readAgents, type SpecializedAgent } from './specialized-agent';
import { toolProviders, type ToolProvider } from './tool-providers';

const AGENTS = '/api/specialized-agents';

/** The message of the run "Create & Test Run" starts. */
export const TEST_RUN_MESSAGE =
  'This is a test run right after I created you. Execute your primary directive from your system instructions once, briefly, and call finish_task with the results.';

/** The agent's path below the list; an id of "." or ".." or none cannot be one and rejects. */
const agentAt = (id: string, ...rest: string[]) => agentPath(AGENTS, id, ...rest);

/** GET the specialized agents. Rejects when the request fails or is refused. */
export async function loadAgents(): Promise<SpecializedAgent[]> {
  const response = await agentRequest('the specialized agents', AGENTS);
  if (!response.ok) throw new Error(`GET ${AGENTS} answered ${String(response.status)}`);
  return readAgents((await replyObject(response)).agents);
}

/** The tool providers of GET /api/agents. Rejects when the request fails or is refused. */
export async function loadToolProviders(): Promise<ToolProvider[]> {
  return toolProviders(await fetchAgentRecords());
}

/** DELETE one agent; a refusal rejects. */
export async function deleteAgent(id: string): Promise<void> {
  const response = await agentRequest('deleting the agent', agentAt(id), { method: 'DELETE' });
  if (!response.ok) throw new Error(`deleting ${id} answered ${String(response.status)}`);
}

/** What a request answered: whether it succeeded, and its JSON object (`{}` for anything else). */
export interface Reply {
  ok: boolean;
  body: Record<string, unknown>;
}

const replyOf = async (response: Response): Promise<Reply> => ({
  ok: response.ok,
  body: await replyObject(response),
});

/** POST a description for the agent's model to draft from. Rejects when no answer comes in time. */
export async function draftAgent(description: string): Promise<Reply> {
  return replyOf(
    await agentRequest(
      'the agent draft',
      `${AGENTS}/draft`,
      { method: 'POST', body: { description } },
      AGENT_DRAFT_LIMIT_MS,
    ),
  );
}

/** PUT the agent `id`, or POST a new one without. Rejects when no answer comes in time. */
export async function saveAgent(id: string | null, body: AgentBody): Promise<Reply> {
  const response =
    id === null
      ? await agentRequest('creating the agent', AGENTS, { method: 'POST', body })
      : await agentRequest('saving the agent', agentAt(id), { method: 'PUT', body });
  return replyOf(response);
}

/**
 * Starts a run of agent `id` with `message`; resolves with the new task's id,
 * or null when the run was refused or named none. Rejects when no answer comes.
 */
export async function runAgent(id: string, message: string): Promise<string | null> {
  const reply = await replyOf(
    await agentRequest('starting the run', agentAt(id, 'run'), {
      method: 'POST',
      body: { message },
    }),
  );
  const thread = reply.body.thread_id;
  return reply.ok && typeof thread === 'string' && thread !== '' ? thread : null;
}
