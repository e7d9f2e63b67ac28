import { agentPath } from '../../../../lib/agent-path';
import { baseUrl } from '../../../../platform/api-base';
import type { WorkflowGraph } from '../model';
import { requestAgent } from '../workflow-api';
import {
  editedGraph,
  readSpecialisedAgents,
  readTools,
  type SpecialisedAgent,
  type Tool,
} from './steps-logic';

/** Loads, saves, runs, interrupts and gate answers: the agent answers these at once. */
export const STEPS_REQUEST_LIMIT_MS = 15_000;
/** A Copilot change waits on the agent's language model, which may think for minutes. */
export const COPILOT_EDIT_LIMIT_MS = 180_000;

/** The specialised agents; empty on any failure. */
export async function fetchSpecialisedAgents(): Promise<SpecialisedAgent[]> {
  try {
    const { ok, body } = await requestAgent(
      'listing specialised agents',
      STEPS_REQUEST_LIMIT_MS,
      `${baseUrl}/api/specialized-agents`,
    );
    return ok ? readSpecialisedAgents(body) : [];
  } catch {
    return [];
  }
}

/** Every agent's tools, agent by agent; empty on any failure. */
export async function fetchTools(): Promise<Tool[]> {
  try {
    const { ok, body } = await requestAgent(
      'listing tools',
      STEPS_REQUEST_LIMIT_MS,
      `${baseUrl}/api/agents`,
    );
    return ok ? readTools(body) : [];
  } catch {
    return [];
  }
}

/** Answers the gate of `stepId` in run `runId`; a failure is ignored. */
export async function answerGate(runId: string, stepId: string, approved: boolean): Promise<void> {
  try {
    await requestAgent(
      'answering the approval',
      STEPS_REQUEST_LIMIT_MS,
      agentPath(`${baseUrl}/api/workflows`, runId, 'intervene'),
      'POST',
      { step_id: stepId, data: { approved } },
    );
  } catch {
    // The run keeps waiting; the gate shows again with its next event.
  }
}

/**
 * The graph the Copilot made of `graph` by `instruction`, or null when its reply carries none.
 * Rejects when the agent cannot be reached or takes too long.
 */
export async function editWithCopilot(
  graph: WorkflowGraph,
  instruction: string,
): Promise<WorkflowGraph | null> {
  const { ok, body } = await requestAgent(
    'changing the workflow',
    COPILOT_EDIT_LIMIT_MS,
    `${baseUrl}/api/workflow-graphs/edit`,
    'POST',
    { graph, instruction },
  );
  return ok ? editedGraph(body) : null;
}
