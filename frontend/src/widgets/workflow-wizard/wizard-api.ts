import { isPlainObject } from '../../lib/plain-object';
import { agentRequest } from '../../surfaces/agentsDashboard/agents-api';
import {
  COMPOSE_LIMIT_MS,
  LIBRARY_REQUEST_LIMIT_MS,
} from '../../surfaces/agentsDashboard/workflows/library-limits';

/** What the agent attached to one of its messages: who does the step, and what. */
export interface StepCard {
  agent: string | null;
  action: string | null;
  needsHuman: boolean;
}

/** One answer of the wizard's chat. */
export type WizardReply =
  { kind: 'finished'; steps: unknown[] } | { kind: 'message'; text: string; card: StepCard | null };

export const WELCOME =
  'Welcome to the Workflow Wizard! What would you like the first step of your automation to be?';

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);

/** The card of a reply's `component`, when its `data` says anything. */
export function stepCard(component: unknown): StepCard | null {
  if (!isPlainObject(component) || !isPlainObject(component.data)) return null;
  const { agent, action, needs_human: needsHuman } = component.data;
  const card = { agent: text(agent), action: text(action), needsHuman: needsHuman === true };
  return card.agent || card.action || card.needsHuman ? card : null;
}

/** Reads a chat reply; anything that is not a JSON object throws (a failed chat). */
export function readWizardReply(body: unknown): WizardReply {
  if (!isPlainObject(body)) throw new Error('the wizard answered something that is not an object');
  if (body.type === 'wizard_finished') {
    const workflow = isPlainObject(body.workflow) ? body.workflow : {};
    return { kind: 'finished', steps: Array.isArray(workflow.steps) ? workflow.steps : [] };
  }
  return {
    kind: 'message',
    text: text(body.content) ?? text(body.message) ?? '',
    card: stepCard(body.component),
  };
}

/** A new workflow's id: "wf_", the time in ms, "_" and a whole number below 1000. */
export const newWorkflowId = (now = Date.now(), random = Math.random()): string =>
  `wf_${String(now)}_${String(Math.floor(random * 1000))}`;

/** POST start; the session id, or a rejection when the agent refused or said none. */
export async function startWizard(): Promise<string> {
  const response = await agentRequest(
    'the workflow wizard start',
    '/api/workflows/wizard/start',
    { method: 'POST' },
    COMPOSE_LIMIT_MS,
  );
  if (!response.ok) throw new Error(`the wizard start answered ${String(response.status)}`);
  const body: unknown = await response.json();
  const id = isPlainObject(body) ? body.session_id : undefined;
  if (typeof id !== 'string' && typeof id !== 'number') throw new Error('no session id');
  return String(id);
}

/** POST one message; a refusal rejects with the reply's body as its text. */
export async function sendWizardMessage(sessionId: string, message: string): Promise<WizardReply> {
  const response = await agentRequest(
    'the workflow wizard',
    '/api/workflows/wizard/chat',
    { method: 'POST', body: { session_id: sessionId, message } },
    COMPOSE_LIMIT_MS,
  );
  if (!response.ok) throw new Error(await response.text());
  return readWizardReply(await response.json());
}

/** POST the finished workflow; true when the agent took it. */
export async function saveWorkflow(steps: unknown[]): Promise<boolean> {
  const response = await agentRequest(
    'saving the workflow',
    '/api/workflows',
    { method: 'POST', body: { workflow_id: newWorkflowId(), steps } },
    LIBRARY_REQUEST_LIMIT_MS,
  );
  return response.ok;
}
