import { PALETTE_TYPES, nodeKind } from '../model';
import { NodeTypeIcon, nodeColour } from './node-look';

/** The drag data type of a palette entry; its value is the node type. */
export const NODE_DRAG_TYPE = 'application/wf-node';

export interface PaletteProps {
  /** A click on an entry: add that type at the view's centre. */
  onPick: (type: string) => void;
}

/** The node types offered on the left; each entry is dragged onto the canvas or clicked. */
export function Palette({ onPick }: PaletteProps) {
  return (
    <nav
      data-testid="wf-palette"
      aria-label="Nodes"
      className="flex w-[168px] shrink-0 flex-col gap-1 overflow-y-auto border-r border-black/10 bg-surface-grey p-2"
    >
      <h3 className="px-1 pb-1 text-[11px] font-semibold uppercase tracking-wide text-grey">
        Nodes
      </h3>
      {PALETTE_TYPES.map((type) => {
        const kind = nodeKind(type);
        if (!kind) return null;
        return (
          <button
            key={type}
            type="button"
            draggable
            data-palette-type={type}
            title={kind.description}
            onDragStart={(event) => {
              event.dataTransfer.setData(NODE_DRAG_TYPE, type);
              event.dataTransfer.effectAllowed = 'move';
            }}
            onClick={() => {
              onPick(type);
            }}
            className="flex cursor-grab items-center gap-2 rounded-sm bg-white px-2 py-1.5 text-left text-xs font-medium text-ink shadow-sm hover:bg-white/70"
          >
            <span
              className="flex h-5 w-5 shrink-0 items-center justify-center rounded-[5px]"
              style={{ background: nodeColour(type) }}
            >
              <NodeTypeIcon type={type} size={12} />
            </span>
            {kind.label}
          </button>
        );
      })}
    </nav>
  );
}
