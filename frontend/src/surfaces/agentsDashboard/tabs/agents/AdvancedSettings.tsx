import { useState } from 'react';

export interface AdvancedSettingsProps {
  planning: boolean;
  steps: string;
  onPlanning: (planning: boolean) => void;
  onSteps: (steps: string) => void;
}

/** The collapsed section with the planning switch and the step budget. */
export function AdvancedSettings({ planning, steps, onPlanning, onSteps }: AdvancedSettingsProps) {
  const [open, setOpen] = useState(false);
  return (
    <div className="flex flex-col gap-2">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => {
          setOpen((o) => !o);
        }}
        className="cursor-pointer self-start border-none bg-transparent p-0 text-sm font-semibold text-ink/70"
      >
        {`${open ? '▾' : '▸'} Advanced settings`}
      </button>
      {open && (
        <div className="flex flex-col gap-3 rounded-sm bg-surface-grey p-3">
          <label className="flex cursor-pointer items-start gap-2">
            <input
              type="checkbox"
              checked={planning}
              onChange={(event) => {
                onPlanning(event.target.checked);
              }}
              className="mt-0.5"
            />
            <span className="flex flex-col">
              <span className="text-sm font-semibold text-ink">Planning mode</span>
              <span className="text-xs text-ink/60">Breaks complex jobs into tracked stages</span>
            </span>
          </label>
          <label className="flex items-center gap-2 text-sm text-ink">
            <input
              type="number"
              min={1}
              max={100}
              value={steps}
              onChange={(event) => {
                onSteps(event.target.value);
              }}
              className="w-20 rounded-sm border border-black/15 bg-white px-2 py-1 text-sm"
            />
            Max steps per run (1–100)
          </label>
        </div>
      )}
    </div>
  );
}
