import { useMemo } from 'react';
import { GeneratedNode } from './GeneratedNode';
import { OverLimitNode } from './OverLimitNode';
import { BARE_TREE_LIMITS, treeOverLimit, VALIDATED_TREE_LIMITS } from './tree-limits';
import { validateLayout } from './validate';

export interface GeneratedContentProps {
  /** A content object: {components: [...]} (validated), or one node (drawn as it is). */
  data: unknown;
  /** The widget or message that shows it: the `widget_id` of its UI actions. */
  widgetId?: string | undefined;
}

/**
 * An assistant-generated interface: a full-width column of its components,
 * or one node. A list is cut to the renderer's limits; a tree that still
 * passes one (a bare node, or nodes in fields the cut does not reach) is
 * drawn as the failure view with its reason instead.
 */
export function GeneratedContent({ data, widgetId }: GeneratedContentProps) {
  const content = useMemo(() => validateLayout(data), [data]);
  const components: unknown =
    typeof content === 'object' && content !== null
      ? (content as { components?: unknown }).components
      : undefined;
  const overLimits = useMemo(
    () =>
      Array.isArray(components)
        ? components.map((node) => treeOverLimit(node, VALIDATED_TREE_LIMITS))
        : [treeOverLimit(content, BARE_TREE_LIMITS)],
    [content, components],
  );
  if (typeof content !== 'object' || content === null) {
    return null;
  }
  if (Array.isArray(components)) {
    return (
      <div data-testid="generated-content" className="flex w-full flex-col">
        {(components as unknown[]).map((node, index) => {
          const limit = overLimits[index];
          // The list is validated afresh on every change; the index is the node's place.
          return limit ? (
            <OverLimitNode key={index} limit={limit} tree={node} />
          ) : (
            <GeneratedNode key={index} node={node} widgetId={widgetId} />
          );
        })}
      </div>
    );
  }
  const limit = overLimits[0];
  return limit ? (
    <OverLimitNode limit={limit} tree={content} />
  ) : (
    <GeneratedNode node={content} widgetId={widgetId} />
  );
}
