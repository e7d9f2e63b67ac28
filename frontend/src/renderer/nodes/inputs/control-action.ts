import type { NodeObject } from '../../family';
import { sendUiAction } from '../../ui-action';

/** Sends a control's UI action: the node's `id` first, then the control's own fields in order. */
export function sendControlAction(
  node: NodeObject,
  widgetId: string | undefined,
  action: string,
  extra: Record<string, unknown> = {},
): void {
  sendUiAction(widgetId, action, { id: node.id, ...extra });
}
