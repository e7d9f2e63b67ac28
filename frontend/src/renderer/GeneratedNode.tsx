import type { ReactNode } from 'react';
import { recordFailure } from '../lib/render-telemetry';
import { nodeType, renderNode } from './render-node';
import { RenderErrorBox } from './RenderErrorBox';

export interface GeneratedNodeProps {
  node: unknown;
  widgetId?: string | undefined;
}

/**
 * One node, drawn through `renderNode`. A node that cannot be read becomes an
 * inline error box, reported (with a repair request when the widget is
 * known); its siblings draw normally. A failure later, inside a component's
 * own render, reaches the widget's ErrorBoundary instead.
 */
export function GeneratedNode({ node, widgetId }: GeneratedNodeProps) {
  let element: ReactNode;
  try {
    element = renderNode(node, widgetId);
  } catch (error) {
    let type = 'unknown';
    try {
      type = nodeType(node);
    } catch {
      // A type that cannot even be read stays "unknown".
    }
    console.error('[A2UI] render error for', type, error);
    recordFailure('component', type, error, widgetId, node ?? undefined);
    return <RenderErrorBox />;
  }
  return <>{element}</>;
}
