import { isPlainObject } from '../../lib/plain-object';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { textOf } from '../../renderer/nodes/inputs/node-fields';

/**
 * The agent performs the action before it answers, and that may take long; a
 * second Confirm offered earlier could run the action twice.
 */
export const CONFIRM_LIMIT_MS = 180_000;

export const DEFAULT_MESSAGE = 'Are you sure?';
export const COMPLETED_TEXT = 'Action completed';

/** What a card asks to confirm, read from the node's `data` (absent counts as empty). */
export interface PendingAction {
  message: string;
  /** Passed back unchanged; absent stays absent, so the body leaves it out. */
  action: unknown;
  target: unknown;
  payload: unknown;
}

export function pendingAction(node: Record<string, unknown>): PendingAction {
  const data = isPlainObject(node.data) ? node.data : {};
  return {
    message: textOf(data.message, DEFAULT_MESSAGE),
    action: data.action,
    target: data.target,
    payload: data.payload ?? {},
  };
}

/** The `action` and `target` as the card shows them: their text, or compact JSON. */
export function actionDetails(pending: PendingAction): { label: string; text: string }[] {
  const shown: { label: string; text: string }[] = [];
  if (pending.action !== undefined && pending.action !== null) {
    shown.push({ label: 'Action', text: textOf(pending.action) });
  }
  if (pending.target !== undefined && pending.target !== null) {
    shown.push({ label: 'Target', text: textOf(pending.target) });
  }
  return shown;
}

/** How a confirmation ended: the text to show, or a failure that lets the user try again. */
export type ConfirmOutcome = { done: true; text: string } | { done: false; reason: string };

async function outcomeOf(response: Response): Promise<ConfirmOutcome> {
  if (!response.ok) {
    return { done: false, reason: 'Error: Server failed' };
  }
  let body: unknown;
  try {
    body = await response.json();
  } catch {
    // Performed, but with nothing to say about it.
    body = null;
  }
  const text = isPlainObject(body) ? body.response : undefined;
  return { done: true, text: typeof text === 'string' && text !== '' ? text : COMPLETED_TEXT };
}

/** Asks the agent to perform the action. Never rejects. */
export async function confirmAction(pending: PendingAction): Promise<ConfirmOutcome> {
  try {
    return await withTimeLimit('the confirmation', CONFIRM_LIMIT_MS, (signal) =>
      apiFetch(`${baseUrl}/api/confirm`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({
          action: pending.action,
          target: pending.target,
          payload: pending.payload,
        }),
        signal,
      }).then(outcomeOf),
    );
  } catch {
    return { done: false, reason: 'Connection error' };
  }
}
