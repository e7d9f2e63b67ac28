import { ArrowLeft, Maximize2, Play, Save, Square } from 'lucide-react';

export interface CanvasHeaderProps {
  name: string;
  onName: (name: string) => void;
  /** Back is shown only where the editor can be closed. */
  onClose?: (() => void) | undefined;
  onFit: () => void;
  onSave: () => void;
  running: boolean;
  onRun: () => void;
  onStop: () => void;
}

const BUTTON =
  'flex items-center gap-1.5 rounded-sm px-3 py-1.5 text-xs font-semibold disabled:opacity-50';

/** Back, the editable name, fit view, Save and Run or Stop. */
export function CanvasHeader({
  name,
  onName,
  onClose,
  onFit,
  onSave,
  running,
  onRun,
  onStop,
}: CanvasHeaderProps) {
  return (
    <header className="flex h-[50px] shrink-0 items-center gap-2 border-b border-black/10 bg-white px-3">
      {onClose && (
        <button type="button" onClick={onClose} className={`${BUTTON} text-ink hover:bg-black/5`}>
          <ArrowLeft size={14} /> Back
        </button>
      )}
      <input
        aria-label="Workflow name"
        value={name}
        onChange={(event) => {
          onName(event.target.value);
        }}
        className="min-w-0 flex-1 rounded-sm border border-transparent bg-transparent px-2 py-1 text-[15px] font-semibold text-ink outline-none hover:border-black/10 focus:border-blue"
      />
      <button
        type="button"
        title="Fit view"
        aria-label="Fit view"
        onClick={onFit}
        className={`${BUTTON} text-ink hover:bg-black/5`}
      >
        <Maximize2 size={14} />
      </button>
      <button
        type="button"
        onClick={onSave}
        className={`${BUTTON} bg-black/5 text-ink hover:bg-black/10`}
      >
        <Save size={14} /> Save
      </button>
      {running ? (
        <button type="button" onClick={onStop} className={`${BUTTON} bg-red text-white`}>
          <Square size={14} /> Stop
        </button>
      ) : (
        <button type="button" onClick={onRun} className={`${BUTTON} bg-blue text-white`}>
          <Play size={14} /> Run
        </button>
      )}
    </header>
  );
}
