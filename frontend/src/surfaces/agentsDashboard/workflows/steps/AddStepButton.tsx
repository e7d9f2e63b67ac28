import { Plus } from 'lucide-react';
import { useState } from 'react';

export interface AddStepButtonProps {
  /** Whether there are specialised agents to hand a task to. */
  hasAgents: boolean;
  onAdd: (type: string) => void;
}

const ENTRIES = [
  {
    type: 'agent',
    title: 'Agent does something',
    note: 'An agent handles a task with its own tools',
  },
  { type: 'action', title: 'Run a tool', note: 'One exact action, e.g. send a message' },
  { type: 'human', title: 'Ask me first', note: 'Pause for my approval' },
  { type: 'if', title: 'Only continue if…', note: 'Stop unless a condition is met' },
] as const;

/** A "+" between steps opening the menu of step kinds; choosing one inserts it there. */
export function AddStepButton({ hasAgents, onAdd }: AddStepButtonProps) {
  const [open, setOpen] = useState(false);
  return (
    <div className="relative flex flex-col items-center">
      <button
        type="button"
        aria-label="Add step"
        aria-expanded={open}
        onClick={() => {
          setOpen((was) => !was);
        }}
        className="flex h-7 w-7 items-center justify-center rounded-full border border-black/15 bg-white text-grey hover:text-blue"
      >
        <Plus size={14} />
      </button>
      {open && (
        <div
          role="menu"
          className="absolute top-8 z-10 flex w-[300px] flex-col gap-0.5 rounded-md border border-black/10 bg-white p-1.5 shadow-lg"
        >
          {ENTRIES.map((entry) => (
            <button
              key={entry.type}
              type="button"
              role="menuitem"
              onClick={() => {
                setOpen(false);
                onAdd(entry.type);
              }}
              className="flex flex-col items-start rounded-sm px-2.5 py-1.5 text-left hover:bg-black/5"
            >
              <span className="text-sm font-semibold text-ink">
                {entry.title}
                {entry.type === 'agent' && !hasAgents ? ' (create an agent first)' : ''}
              </span>
              <span className="text-xs text-grey">{entry.note}</span>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
