import { Workflow } from 'lucide-react';
import { GraphCard, type CardActions } from './GraphCard';
import type { LibraryEntry } from './library-model';
import type { NodeStatuses } from './run-colours';

export interface LibraryGridProps {
  graphs: readonly LibraryEntry[];
  cards: ReadonlyMap<string, NodeStatuses>;
  actions: CardActions;
  onScratch: () => void;
}

/** The library tab: a card per saved workflow in columns of at least 264 px, or how to start. */
export function LibraryGrid({ graphs, cards, actions, onScratch }: LibraryGridProps) {
  if (graphs.length === 0) {
    return (
      <div
        data-testid="library-empty"
        className="flex flex-col items-center gap-2 rounded-2xl bg-white/60 p-10 text-center"
      >
        <Workflow size={32} className="text-grey" aria-hidden="true" />
        <p className="m-0 text-base font-semibold text-ink">No workflows yet</p>
        <p className="m-0 text-sm text-grey">
          Describe one in the box above — or build it step by step.
        </p>
        <button
          type="button"
          onClick={onScratch}
          className="mt-2 rounded-sm bg-black/5 px-4 py-2 text-sm font-semibold text-ink"
        >
          Start from scratch
        </button>
      </div>
    );
  }
  return (
    <div className="grid grid-cols-[repeat(auto-fill,minmax(264px,1fr))] gap-4">
      {graphs.map((entry) => (
        <GraphCard key={entry.id} entry={entry} statuses={cards.get(entry.id)} actions={actions} />
      ))}
    </div>
  );
}
