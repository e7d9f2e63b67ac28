import type { MouseEvent } from 'react';
import type { NodeObject } from '../../family';
import { sendUiAction } from '../../ui-action';
import { drawChild } from '../children';

export interface GestureWrapperProps {
  node: NodeObject;
  widgetId: string | undefined;
}

/**
 * A tappable box around its child. A click stops here, never reaching the
 * widget's frame; only a tappable node (`onTap` or `action` truthy) shows the
 * hand pointer and sends its action ("tap" unless named) with its `id`.
 */
export function GestureWrapper({ node, widgetId }: GestureWrapperProps) {
  const tappable = Boolean(node.onTap) || Boolean(node.action);
  const onClick = (event: MouseEvent) => {
    event.stopPropagation();
    if (tappable) {
      const action = typeof node.action === 'string' && node.action !== '' ? node.action : 'tap';
      sendUiAction(widgetId, action, { id: node.id });
    }
  };
  return (
    <div
      data-testid="gesture"
      style={{ cursor: tappable ? 'pointer' : undefined }}
      onClick={onClick}
    >
      {drawChild(node, widgetId)}
    </div>
  );
}
