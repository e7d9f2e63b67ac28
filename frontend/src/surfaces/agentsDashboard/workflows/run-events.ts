import { isPlainObject } from '../../../lib/plain-object';
import type { AgentEvent } from '../../../platform/state-client';
import { runStatusOf, type RunStatus } from './model';

/** What one agent event means for a run shown in an editor. */
export type RunEvent =
  | { kind: 'status'; runId: string; nodeId: string; status: RunStatus }
  | { kind: 'gate'; runId: string; stepId: string; prompt: string }
  | { kind: 'completed'; runId: string; success: boolean | undefined }
  | { kind: 'error'; runId: string };

/** The prompt of a gate whose event names none (or not as text). */
export const DEFAULT_GATE_PROMPT = 'Continue?';

/**
 * The run event `event` carries, or null for any other event and for one whose `workflow_id`
 * (or `node_id`, `step_id`) is not text or whose status is unknown.
 */
export function readRunEvent(event: AgentEvent): RunEvent | null {
  const payload = isPlainObject(event.payload) ? event.payload : null;
  if (!payload || typeof payload.workflow_id !== 'string') return null;
  const runId = payload.workflow_id;
  switch (event.type) {
    case 'workflow_node_status': {
      const status = runStatusOf(payload.status);
      if (typeof payload.node_id !== 'string' || !status) return null;
      return { kind: 'status', runId, nodeId: payload.node_id, status };
    }
    case 'workflow_intervention_needed': {
      if (typeof payload.step_id !== 'string') return null;
      const prompt =
        typeof payload.prompt === 'string' && payload.prompt ? payload.prompt : DEFAULT_GATE_PROMPT;
      return { kind: 'gate', runId, stepId: payload.step_id, prompt };
    }
    case 'workflow_completed':
      return {
        kind: 'completed',
        runId,
        success: typeof payload.success === 'boolean' ? payload.success : undefined,
      };
    case 'workflow_error':
      return { kind: 'error', runId };
    default:
      return null;
  }
}
