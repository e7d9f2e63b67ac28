import type { ReactNode } from 'react';
import type { NodeObject } from '../family';
import { GeneratedNode } from '../GeneratedNode';

/** A node's `child`, drawn for the same widget; nothing when it is not an object. */
export function drawChild(node: NodeObject, widgetId: string | undefined): ReactNode {
  const child = node.child;
  return typeof child === 'object' && child !== null ? (
    <GeneratedNode node={child} widgetId={widgetId} />
  ) : null;
}

/** A node's `children`, each drawn for the same widget, in order; nothing when not an array. */
export function drawChildren(node: NodeObject, widgetId: string | undefined): ReactNode {
  const children = node.children;
  if (!Array.isArray(children)) {
    return null;
  }
  // A child's place in the list is its identity: the list comes afresh from the node.
  return children.map((child: unknown, index) => (
    <GeneratedNode key={index} node={child} widgetId={widgetId} />
  ));
}

/** The children when the node has a `children` array, else its child. */
export function drawChildrenOrChild(node: NodeObject, widgetId: string | undefined): ReactNode {
  return Array.isArray(node.children) ? drawChildren(node, widgetId) : drawChild(node, widgetId);
}
