import { Copy, Play, Trash2 } from 'lucide-react';
import { memo, type ReactNode } from 'react';
import { Pill } from '../../../../ui/Pill';
import { GraphPreview } from './GraphPreview';
import { cardChips, stepsText, type LibraryEntry } from './library-model';
import type { NodeStatuses } from './run-colours';

/** What a card asks of the page; the handlers stay the same objects so cards redraw alone. */
export interface CardActions {
  /** Opens the steps editor on the graph. */
  edit: (id: string) => void;
  run: (id: string) => void;
  duplicate: (entry: LibraryEntry) => void;
  remove: (entry: LibraryEntry) => void;
}

export interface GraphCardProps {
  entry: LibraryEntry;
  statuses: NodeStatuses | undefined;
  actions: CardActions;
}

/** One saved workflow: its picture, name, size and chips, and what can be done with it. */
export const GraphCard = memo(function GraphCard({ entry, statuses, actions }: GraphCardProps) {
  return (
    // 6 px around the 252 px picture: the card fits the narrowest column of 264 px.
    <article
      data-testid="graph-card"
      data-graph-id={entry.id}
      className="flex flex-col gap-2 rounded-2xl bg-white px-1.5 pt-1.5 pb-3 shadow-sm"
    >
      <button
        type="button"
        title="Open in the steps editor"
        className="cursor-pointer self-center overflow-hidden rounded-xl border-none bg-surface-grey p-0"
        onClick={() => {
          actions.edit(entry.id);
        }}
      >
        <GraphPreview picture={entry.preview} width={252} height={96} statuses={statuses} />
      </button>
      <div className="flex flex-1 flex-col gap-2 px-1.5">
        <h3 className="m-0 truncate text-[15px] font-semibold text-ink" title={entry.name}>
          {entry.name}
        </h3>
        <div data-testid="graph-steps" className="text-xs text-grey">
          {stepsText(entry)}
        </div>
        <div data-testid="graph-chips" className="flex flex-wrap gap-1">
          {cardChips(entry).map((chip, index) => (
            <Pill key={index}>{chip}</Pill>
          ))}
        </div>
        <div className="mt-auto flex items-center gap-2 pt-1">
          <button
            type="button"
            onClick={() => {
              actions.run(entry.id);
            }}
            className="flex items-center gap-1 rounded-sm bg-blue px-3 py-1.5 text-xs font-semibold text-white"
          >
            <Play size={13} aria-hidden="true" /> Run
          </button>
          <button
            type="button"
            onClick={() => {
              actions.edit(entry.id);
            }}
            className="rounded-sm bg-black/5 px-3 py-1.5 text-xs font-semibold text-ink"
          >
            Edit
          </button>
          <span className="flex-1" />
          <IconAction
            label="Duplicate"
            onClick={() => {
              actions.duplicate(entry);
            }}
          >
            <Copy size={15} aria-hidden="true" />
          </IconAction>
          <IconAction
            label="Delete"
            onClick={() => {
              actions.remove(entry);
            }}
          >
            <Trash2 size={15} aria-hidden="true" />
          </IconAction>
        </div>
      </div>
    </article>
  );
});

/** An icon button whose label is its tooltip. */
function IconAction({
  label,
  onClick,
  children,
}: {
  label: string;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      onClick={onClick}
      className="rounded-sm p-1.5 text-grey hover:bg-black/5 hover:text-ink"
    >
      {children}
    </button>
  );
}
