import { agentPath } from '../../../lib/agent-path';
import { isPlainObject } from '../../../lib/plain-object';
import { withTimeLimit } from '../../../lib/time-limit';
import { baseUrl } from '../../../platform/api-base';
import { apiFetch } from '../../../platform/api-fetch';
import { firstDetailError, readGraph } from './graph-reply';
import type { WorkflowGraph } from './model';

/** The agent stores, checks or starts a workflow quickly: past this it is taken as offline. */
export const WORKFLOW_REQUEST_LIMIT_MS = 15_000;

/** An answer of the agent: whether its status was 2xx, and its body read as JSON (null if not). */
export interface AgentAnswer {
  ok: boolean;
  body: unknown;
}

/**
 * One request to the agent within `ms`. Rejects when the agent cannot be reached or the limit
 * passes; any answer, a refusal too, resolves.
 */
export function requestAgent(
  what: string,
  ms: number,
  path: string,
  method: 'GET' | 'POST' | 'DELETE' = 'GET',
  body?: unknown,
): Promise<AgentAnswer> {
  return withTimeLimit(what, ms, async (signal) => {
    const init: RequestInit = { method, signal };
    if (body !== undefined) {
      init.headers = { 'Content-Type': 'application/json' };
      init.body = JSON.stringify(body);
    }
    const response = await apiFetch(path, init);
    return { ok: response.ok, body: jsonOf(await response.text()) };
  });
}

/** A body read as JSON; null when it is empty or not JSON. */
function jsonOf(text: string): unknown {
  if (!text) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

const graphsPath = `${baseUrl}/api/workflow-graphs`;

/** The agents' names offered by the `agent` field (`name`, else `id`); empty on any failure. */
export async function fetchAgentNames(ms = WORKFLOW_REQUEST_LIMIT_MS): Promise<string[]> {
  try {
    const { ok, body } = await requestAgent('listing agents', ms, `${baseUrl}/api/agents`);
    if (!ok) return [];
    const list = Array.isArray(body) ? body : isPlainObject(body) ? body.agents : null;
    if (!Array.isArray(list)) return [];
    const names: string[] = [];
    for (const entry of list as unknown[]) {
      if (!isPlainObject(entry)) continue;
      const name = typeof entry.name === 'string' && entry.name ? entry.name : entry.id;
      if (typeof name === 'string' && name) names.push(name);
    }
    return names;
  } catch {
    return [];
  }
}

export interface Persona {
  name: string;
  role: string;
}

/** The crew's personas offered by the `persona` field; empty on any failure. */
export async function fetchPersonas(ms = WORKFLOW_REQUEST_LIMIT_MS): Promise<Persona[]> {
  try {
    const { ok, body } = await requestAgent('listing personas', ms, `${baseUrl}/api/crew/status`);
    if (!ok || !isPlainObject(body) || !Array.isArray(body.personas)) return [];
    return (body.personas as unknown[]).flatMap((entry) =>
      isPlainObject(entry) && typeof entry.name === 'string' && entry.name
        ? [{ name: entry.name, role: typeof entry.role === 'string' ? entry.role : '' }]
        : [],
    );
  } catch {
    return [];
  }
}

/** The stored graph of `id`. Rejects on any failure, a reply that is no graph included. */
export async function loadGraph(
  id: string,
  ms = WORKFLOW_REQUEST_LIMIT_MS,
): Promise<WorkflowGraph> {
  const { ok, body } = await requestAgent('loading the workflow', ms, agentPath(graphsPath, id));
  if (!ok) throw new Error('the agent refused the workflow');
  return readGraph(body);
}

/** What a save or a run came to: the id it returned, or the refusal's first error text. */
export type Outcome = { ok: true; id: string } | { ok: false; error: string | null };

function outcome(answer: AgentAnswer, idKey: string): Outcome {
  const { ok, body } = answer;
  const id = isPlainObject(body) ? body[idKey] : undefined;
  if (ok && typeof id === 'string' && id) return { ok: true, id };
  return { ok: false, error: firstDetailError(body) };
}

/** Stores `graph` (a new one when its id is empty). Rejects when the agent cannot be reached. */
export async function saveGraph(
  graph: WorkflowGraph,
  ms = WORKFLOW_REQUEST_LIMIT_MS,
): Promise<Outcome> {
  return outcome(
    await requestAgent('saving the workflow', ms, graphsPath, 'POST', { graph }),
    'id',
  );
}

/** Starts a run of `graph` as it is. Rejects when the agent cannot be reached. */
export async function runGraph(
  graph: WorkflowGraph,
  ms = WORKFLOW_REQUEST_LIMIT_MS,
): Promise<Outcome> {
  return outcome(
    await requestAgent('starting the run', ms, `${graphsPath}/run`, 'POST', { graph }),
    'workflow_id',
  );
}

/** Asks the agent to end run `runId`; a failure is ignored (the run's end comes as an event). */
export async function interruptRun(runId: string, ms = WORKFLOW_REQUEST_LIMIT_MS): Promise<void> {
  try {
    await requestAgent(
      'stopping the run',
      ms,
      agentPath(`${baseUrl}/api/workflows`, runId, 'interrupt'),
      'POST',
    );
  } catch {
    // Nothing to show: the editor has stopped following the run already.
  }
}
