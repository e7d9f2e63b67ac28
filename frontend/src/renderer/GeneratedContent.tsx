import { useMemo } from 'react';
import { GeneratedNode } from './GeneratedNode';
import { validateLayout } from './validate';

export interface GeneratedContentProps {
  /** A content object: {components: [...]} (validated), or one node (drawn as it is). */
  data: unknown;
  /** The widget or message that shows it: the `widget_id` of its UI actions. */
  widgetId?: string | undefined;
}

/** An assistant-generated interface: a full-width column of its components, or one node. */
export function GeneratedContent({ data, widgetId }: GeneratedContentProps) {
  const content = useMemo(() => validateLayout(data), [data]);
  if (typeof content !== 'object' || content === null) {
    return null;
  }
  const components: unknown = (content as { components?: unknown }).components;
  if (Array.isArray(components)) {
    return (
      <div
        data-testid="generated-content"
        style={{ display: 'flex', flexDirection: 'column', width: '100%' }}
      >
        {(components as unknown[]).map((node, index) => (
          // The list is validated afresh on every change; the index is the node's place.
          <GeneratedNode key={index} node={node} widgetId={widgetId} />
        ))}
      </div>
    );
  }
  return <GeneratedNode node={content} widgetId={widgetId} />;
}
