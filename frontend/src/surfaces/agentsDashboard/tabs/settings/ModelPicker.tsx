import { Check, X } from 'lucide-react';
import { useDeferredValue, useMemo, useState } from 'react';
import { Dialog } from '../../../../ui/Dialog';
import { filterModels } from './model-filter';
import type { ModelEntry } from './model-list';

export interface ModelPickerProps {
  open: boolean;
  models: readonly ModelEntry[];
  current: string;
  onPick: (id: string) => void;
  onClose: () => void;
}

// Rows have one height, so only those in view are drawn: a provider may list thousands.
const ROW_PX = 48;
const LIST_PX = 384;
const OVERSCAN_ROWS = 6;

const markAutofocus = (element: HTMLInputElement | null) => {
  element?.setAttribute('autofocus', '');
};

/** The model picker: a search over the provider's models and a list to choose from. */
export function ModelPicker({ open, models, current, onPick, onClose }: ModelPickerProps) {
  return (
    <Dialog
      open={open}
      onClose={onClose}
      label="Select Model"
      className="flex w-[560px] max-w-[90vw] flex-col overflow-hidden rounded-lg bg-white shadow-xl"
    >
      <PickerBody models={models} current={current} onPick={onPick} onClose={onClose} />
    </Dialog>
  );
}

function PickerBody({ models, current, onPick, onClose }: Omit<ModelPickerProps, 'open'>) {
  const [search, setSearch] = useState('');
  const deferred = useDeferredValue(search);
  const matching = useMemo(() => filterModels(models, deferred), [models, deferred]);
  const [scrollTop, setScrollTop] = useState(0);
  const first = Math.max(0, Math.floor(scrollTop / ROW_PX) - OVERSCAN_ROWS);
  const last = Math.min(matching.length, Math.ceil((scrollTop + LIST_PX) / ROW_PX) + OVERSCAN_ROWS);
  return (
    <>
      <div className="flex items-center gap-3 border-b border-black/10 px-4 py-3">
        <h3 className="m-0 flex-1 text-[15px] font-bold text-ink">Select Model</h3>
        <span data-testid="picker-count" className="text-xs text-grey">
          {`${String(matching.length)} / ${String(models.length)}`}
        </span>
        <button
          type="button"
          aria-label="Close"
          onClick={onClose}
          className="flex h-7 w-7 cursor-pointer items-center justify-center rounded-sm border-none bg-transparent text-grey hover:bg-black/5"
        >
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="px-4 py-3">
        <input
          // The picker opens to type into its search: the modal dialog focuses the field that
          // carries the attribute when it opens (React's own autoFocus sets no attribute).
          ref={markAutofocus}
          type="search"
          value={search}
          placeholder="Search model…"
          aria-label="Search model…"
          spellCheck={false}
          onChange={(event) => {
            setSearch(event.target.value);
            setScrollTop(0);
          }}
          className="w-full rounded-sm border border-black/15 px-3 py-2 text-sm text-ink outline-none focus:border-blue"
        />
      </div>
      {matching.length === 0 ? (
        <p className="m-0 px-4 pb-6 text-center text-sm text-grey">No matches</p>
      ) : (
        <div
          role="listbox"
          aria-label="Models"
          className="overflow-y-auto"
          style={{ height: Math.min(LIST_PX, matching.length * ROW_PX) }}
          onScroll={(event) => {
            setScrollTop(event.currentTarget.scrollTop);
          }}
        >
          <div className="relative" style={{ height: matching.length * ROW_PX }}>
            {matching.slice(first, last).map((model, offset) => (
              <ModelRow
                key={`${String(first + offset)}:${model.id}`}
                model={model}
                top={(first + offset) * ROW_PX}
                selected={model.id === current}
                onPick={onPick}
              />
            ))}
          </div>
        </div>
      )}
    </>
  );
}

interface ModelRowProps {
  model: ModelEntry;
  top: number;
  selected: boolean;
  onPick: (id: string) => void;
}

function ModelRow({ model, top, selected, onPick }: ModelRowProps) {
  return (
    <button
      type="button"
      role="option"
      aria-selected={selected}
      data-model-id={model.id}
      onClick={() => {
        onPick(model.id);
      }}
      className={`absolute left-0 flex w-full cursor-pointer items-center gap-2 border-none px-4 text-left ${
        selected ? 'bg-blue/10' : 'bg-transparent hover:bg-black/5'
      }`}
      style={{ top, height: ROW_PX }}
    >
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-sm text-ink">{model.name}</span>
        {model.name !== model.id && <span className="truncate text-xs text-grey">{model.id}</span>}
      </span>
      {selected && <Check size={16} className="text-blue" aria-label="current model" />}
    </button>
  );
}
