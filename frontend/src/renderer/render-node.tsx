import type { ReactNode } from 'react';
import { BUILTIN_TYPES, type NodeFamily } from './builtin-types';
import { typeText } from './type-text';
import type { FamilyRenderer, NodeObject } from './family';
import { renderChartsNode } from './nodes/charts';
import { renderDisplayNode } from './nodes/display';
import { renderInputsNode } from './nodes/inputs';
import { renderLayoutNode } from './nodes/layout';
import { PendingWidgetPlaceholder } from './PendingWidgetPlaceholder';
import { lookupComponent } from './registry';
import { OverLimitNode } from './OverLimitNode';
import { BARE_TREE_LIMITS, treeOverLimit } from './tree-limits';
import { Skeleton } from './Skeleton';

const FAMILIES: Record<NodeFamily, FamilyRenderer> = {
  layout: renderLayoutNode,
  inputs: renderInputsNode,
  display: renderDisplayNode,
  charts: renderChartsNode,
  none: () => null,
};

/** A node's type string; absent or null is "unknown". */
export function nodeType(node: unknown): string {
  return typeText((node as NodeObject | null | undefined)?.type);
}

/**
 * The element of one node: a skeleton while it is "processing", else its
 * built-in family's drawing, else its registered component (given the node
 * only), else the placeholder of a pending type. Throws when the node cannot
 * be read (null, say); `GeneratedNode` contains that.
 */
export function renderNode(node: unknown, widgetId?: string): ReactNode {
  const fields = node as NodeObject;
  if (fields.status === 'processing') {
    return (
      <Skeleton
        width={fields.width}
        height={fields.height}
        borderRadius={fields.borderRadius}
        shape={fields.shape}
      />
    );
  }
  const type = nodeType(fields);
  const family = BUILTIN_TYPES.get(type);
  if (family) {
    return FAMILIES[family](type, fields, widgetId);
  }
  const Registered = lookupComponent(type);
  if (Registered) {
    // A registered component draws nodes from fields of its own choosing,
    // which no validation has cut: its whole node is held to the limits.
    const limit = treeOverLimit(fields, BARE_TREE_LIMITS);
    return limit ? <OverLimitNode limit={limit} tree={fields} /> : <Registered node={fields} />;
  }
  return <PendingWidgetPlaceholder type={type} />;
}
