// The library's requests. Lists, runs, duplicates and deletes fail silently (the last data
// stays); only drafting reports its failure, and it waits as long as the agent's model thinks.
import { agentPath } from '../../../../lib/agent-path';
import { isPlainObject } from '../../../../lib/plain-object';
import { baseUrl } from '../../../../platform/api-base';
import { readGraph } from '../graph-reply';
import { COMPOSE_LIMIT_MS, LIBRARY_REQUEST_LIMIT_MS } from '../library-limits';
import type { WorkflowGraph } from '../model';
import { interruptRun, requestAgent } from '../workflow-api';

const graphsPath = `${baseUrl}/api/workflow-graphs`;

/** The lists the library reads, in the order a refresh asks for them. */
export const LIST_PATHS = {
  graphs: '/api/workflow-graphs',
  runs: '/api/workflows',
  recurring: '/api/workflows/recurring',
} as const;

/**
 * The object of a list reply; `{}` for a reply that is no object (its lists then read as
 * empty), and null for a request that failed or was refused (the list stays as it was).
 */
export async function readList(
  what: string,
  path: string,
): Promise<Record<string, unknown> | null> {
  try {
    const { ok, body } = await requestAgent(what, LIBRARY_REQUEST_LIMIT_MS, `${baseUrl}${path}`);
    if (!ok) return null;
    return isPlainObject(body) ? body : {};
  } catch {
    return null;
  }
}

/** The agent's draft for `prompt`, or null when it failed or sent no graph. */
export async function composeWorkflow(prompt: string): Promise<WorkflowGraph | null> {
  try {
    const { ok, body } = await requestAgent(
      'drafting the workflow',
      COMPOSE_LIMIT_MS,
      `${graphsPath}/compose`,
      'POST',
      { prompt },
    );
    if (!ok || !isPlainObject(body) || !isPlainObject(body.graph)) return null;
    return readGraph(body.graph);
  } catch {
    return null;
  }
}

/** Starts the saved graph `graphId`; the run's id, or null on any failure. */
export async function runSavedGraph(graphId: string): Promise<string | null> {
  try {
    const { ok, body } = await requestAgent(
      'starting the workflow',
      LIBRARY_REQUEST_LIMIT_MS,
      `${graphsPath}/run`,
      'POST',
      { graph_id: graphId },
    );
    const runId = isPlainObject(body) ? body.workflow_id : undefined;
    return ok && typeof runId === 'string' && runId !== '' ? runId : null;
  } catch {
    return null;
  }
}

/**
 * Stores a copy of graph `id` as a new graph named after it with " copy"; what the agent sent
 * is kept as it is apart from the id and name. A failure does nothing.
 */
export async function duplicateGraph(id: string, name: string): Promise<void> {
  try {
    const { ok, body } = await requestAgent(
      'loading the workflow to copy',
      LIBRARY_REQUEST_LIMIT_MS,
      agentPath(graphsPath, id),
    );
    if (!ok || !isPlainObject(body)) return;
    const oldName = typeof body.name === 'string' ? body.name : name;
    await requestAgent('copying the workflow', LIBRARY_REQUEST_LIMIT_MS, graphsPath, 'POST', {
      graph: { ...body, id: '', name: `${oldName} copy` },
    });
  } catch {
    // Silent: the next refresh shows whether a copy exists.
  }
}

/** Deletes graph `id`; a failure does nothing. */
export async function deleteGraph(id: string): Promise<void> {
  try {
    await requestAgent(
      'deleting the workflow',
      LIBRARY_REQUEST_LIMIT_MS,
      agentPath(graphsPath, id),
      'DELETE',
    );
  } catch {
    // Silent: the next refresh still lists it.
  }
}

/** Asks the agent to stop run `runId`; a failure does nothing. */
export async function stopRun(runId: string): Promise<void> {
  try {
    await interruptRun(runId, LIBRARY_REQUEST_LIMIT_MS);
  } catch {
    // An id that cannot be a path segment names no run.
  }
}
