import type { SyntheticEvent } from 'react';
import { getStateClient } from '../platform/state-client';

// Names the payload itself sets; a node's extra fields never override them.
const RESERVED = new Set(['widget_id', 'action', 'command']);

/**
 * Reports what the user did with a generated control: first to every local
 * subscriber as a UI_ACTION event, then to the agent (POST /api/action).
 * Nothing is awaited; the reply and any failure are ignored.
 */
export function sendUiAction(
  widgetId: string | undefined,
  action: string,
  extra: Record<string, unknown> = {},
): void {
  const payload: Record<string, unknown> = { widget_id: widgetId ?? 'unknown', action };
  for (const [key, value] of Object.entries(extra)) {
    if (!RESERVED.has(key)) {
      payload[key] = value;
    }
  }
  const client = getStateClient();
  client.dispatchLocalEvent({ type: 'UI_ACTION', payload });
  void client.sendRpc('ui_action', payload);
}

/** Keeps a press on a control from reaching the widget's frame, so using it never selects it. */
export function stopAtControl(event: SyntheticEvent): void {
  event.stopPropagation();
}
