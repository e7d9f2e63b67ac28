import { useState } from 'react';
import { spawnWidget } from '../../../desktop/desktop-store';
import { isPlainObject } from '../../../lib/plain-object';
import { registerProbe } from '../../../lib/probe-registry';
import { registerComponent, type RegisteredNodeProps } from '../../../renderer/registry';
import { readGraph } from './graph-reply';
import { LazyWorkflowCanvas, LazyWorkflowStepsEditor } from './LazyWorkflowEditors';

const PROBE_TYPE = 'probe_workflow_steps';

// The steps editor over the desktop, as the workflow library will open it: "Open in canvas"
// shows the canvas of that graph in its place, and Back closes both.
function StepsEditorProbe({ node }: RegisteredNodeProps) {
  const graphId = typeof node.graphId === 'string' && node.graphId ? node.graphId : undefined;
  const draft = isPlainObject(node.draft) ? readGraph(node.draft) : undefined;
  const [canvasId, setCanvasId] = useState<string | null>(null);
  const [closed, setClosed] = useState(false);
  const close = () => {
    setClosed(true);
  };
  if (closed) return <div data-testid="workflow-editor-closed" />;
  return (
    <div className="h-[620px] w-[960px] overflow-hidden rounded-md border border-black/10 bg-white">
      {canvasId === null ? (
        <LazyWorkflowStepsEditor
          graphId={graphId}
          draft={draft}
          onClose={close}
          onOpenCanvas={setCanvasId}
        />
      ) : (
        <LazyWorkflowCanvas graphId={canvasId} onClose={close} />
      )}
    </div>
  );
}
registerComponent(PROBE_TYPE, StepsEditorProbe);

// Shows the steps editor of `graphId` (or a new one, or `draft`) as a widget; returns its id.
registerProbe('workflows', 'showStepsEditor', (graphId?: string | null, draft?: unknown) =>
  spawnWidget('probe', { components: [{ type: PROBE_TYPE, graphId, draft }] }),
);
