import { isPlainObject } from '../../lib/plain-object';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { WorkflowCanvas } from '../../surfaces/agentsDashboard/workflows/WorkflowCanvas';

/** The graph a generated node names: `graphId`, else `workflow_id`, on the node or in its props or data. */
export function specGraphId(node: Record<string, unknown>): string | undefined {
  for (const holder of [node, node.props, node.data]) {
    if (!isPlainObject(holder)) continue;
    for (const key of ['graphId', 'workflow_id']) {
      const value = holder[key];
      if (typeof value === 'string' && value !== '') return value;
    }
  }
  return undefined;
}

/**
 * The canvas as an assistant component: 1000 × 600 (never under 720 × 480, whatever the widget
 * layer makes of it), with no Back (a generated node carries no close action).
 */
export function WorkflowNodeEditorNode({ node }: RegisteredNodeProps) {
  return (
    <div
      data-testid="workflow-node-editor"
      className="grid h-[600px] min-h-[480px] w-[1000px] min-w-[720px] overflow-hidden rounded-md border border-black/10"
    >
      <WorkflowCanvas graphId={specGraphId(node)} />
    </div>
  );
}

export default WorkflowNodeEditorNode;
