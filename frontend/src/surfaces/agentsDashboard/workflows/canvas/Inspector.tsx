import { Trash2, X } from 'lucide-react';
import { fieldShown, nodeKind } from '../model';
import type { Persona } from '../workflow-api';
import type { CanvasNode } from './canvas-graph';
import { FieldInput } from './FieldInput';
import { nodeColour } from './node-look';

export interface InspectorProps {
  node: CanvasNode;
  agents: readonly string[];
  personas: readonly Persona[];
  /** Merges changed fields into the node's values; an undefined value removes its key. */
  onChange: (patch: Record<string, unknown>) => void;
  onClose: () => void;
  onDelete: () => void;
}

/** The selected node's fields (those whose `showWhen` holds) and "Delete node". */
export function Inspector({ node, agents, personas, onChange, onClose, onDelete }: InspectorProps) {
  const { wfType, values } = node.data;
  const kind = nodeKind(wfType);
  const fields = (kind?.fields ?? []).filter((field) => fieldShown(field, values));
  return (
    <aside
      data-testid="wf-inspector"
      className="flex w-[320px] shrink-0 flex-col border-l border-black/10 bg-white"
    >
      <div className="flex items-center gap-2 border-b border-black/10 px-3 py-2.5">
        <span className="h-3 w-3 rounded-[3px]" style={{ background: nodeColour(wfType) }} />
        <span className="flex-1 text-sm font-semibold text-ink">{kind?.label ?? wfType}</span>
        <button
          type="button"
          aria-label="Close inspector"
          onClick={onClose}
          className="flex h-6 w-6 items-center justify-center rounded-sm text-grey hover:bg-black/5"
        >
          <X size={14} />
        </button>
      </div>
      <div className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto p-3">
        {kind && <p className="text-xs text-grey">{kind.description}</p>}
        {fields.map((field) => (
          // One field per node and key, so a field that keeps its own text (JSON) starts
          // from the value of the node it is shown for.
          <div key={`${node.id}:${field.key}`} className="flex flex-col gap-1">
            <span className="text-[10px] font-semibold uppercase tracking-wide text-grey">
              {field.label}
            </span>
            <FieldInput
              field={field}
              value={values[field.key]}
              agents={agents}
              personas={personas}
              onChange={(value) => {
                onChange({ [field.key]: value });
              }}
            />
            {field.help && <span className="text-[11px] text-grey">{field.help}</span>}
          </div>
        ))}
      </div>
      <div className="border-t border-black/10 p-3">
        <button
          type="button"
          onClick={onDelete}
          className="flex w-full items-center justify-center gap-1.5 rounded-sm bg-red/10 py-2 text-xs font-semibold text-red hover:bg-red/15"
        >
          <Trash2 size={14} /> Delete node
        </button>
      </div>
    </aside>
  );
}
