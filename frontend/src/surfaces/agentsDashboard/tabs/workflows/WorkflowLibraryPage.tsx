import { useState } from 'react';
import { TabPlaceholder } from '../../TabPlaceholder';
import { LazyWorkflowCanvas, LazyWorkflowStepsEditor } from '../../workflows/LazyWorkflowEditors';

type Open = { kind: 'steps' } | { kind: 'canvas'; graphId?: string | undefined } | null;

/**
 * The Workflows tab of the agents dashboard. Until its library lands it offers a new workflow
 * in the steps editor, which hands over to the canvas editor.
 */
export function WorkflowLibraryPage() {
  const [open, setOpen] = useState<Open>(null);
  const close = () => {
    setOpen(null);
  };
  if (open?.kind === 'steps') {
    return (
      <div className="h-full min-h-[560px]">
        <LazyWorkflowStepsEditor
          onClose={close}
          onOpenCanvas={(graphId) => {
            setOpen({ kind: 'canvas', graphId });
          }}
        />
      </div>
    );
  }
  if (open?.kind === 'canvas') {
    return (
      <div className="h-full min-h-[560px]">
        <LazyWorkflowCanvas graphId={open.graphId} onClose={close} />
      </div>
    );
  }
  return (
    <div>
      <TabPlaceholder label="Workflows" />
      <div className="flex gap-2 px-8">
        <button
          type="button"
          onClick={() => {
            setOpen({ kind: 'steps' });
          }}
          className="rounded-sm bg-blue px-4 py-2 text-sm font-semibold text-white"
        >
          New workflow
        </button>
        <button
          type="button"
          onClick={() => {
            setOpen({ kind: 'canvas' });
          }}
          className="rounded-sm bg-black/5 px-4 py-2 text-sm font-semibold text-ink"
        >
          Open the canvas
        </button>
      </div>
    </div>
  );
}
