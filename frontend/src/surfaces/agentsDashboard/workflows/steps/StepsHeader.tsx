import { ArrowLeft, Network, Play, Save, Sparkles, Square } from 'lucide-react';

export interface StepsHeaderProps {
  name: string;
  onName: (name: string) => void;
  onClose: () => void;
  onCanvas: () => void;
  onCopilot: () => void;
  copilotOpen: boolean;
  running: boolean;
  onRun: () => void;
  onStop: () => void;
  saving: boolean;
  onSave: () => void;
}

const BUTTON =
  'flex items-center gap-1.5 rounded-sm px-3 py-1.5 text-xs font-semibold disabled:opacity-50';

/** Back, the editable name, the canvas, the Copilot, the test run and Save. */
export function StepsHeader(props: StepsHeaderProps) {
  const { name, onName, running, saving, copilotOpen } = props;
  return (
    <header className="flex h-[52px] shrink-0 items-center gap-2 border-b border-black/10 bg-white px-3">
      <button
        type="button"
        onClick={props.onClose}
        className={`${BUTTON} text-ink hover:bg-black/5`}
      >
        <ArrowLeft size={14} /> Back
      </button>
      <input
        aria-label="Workflow name"
        placeholder="Name this workflow"
        value={name}
        onChange={(event) => {
          onName(event.target.value);
        }}
        className="min-w-0 flex-1 rounded-sm border border-transparent bg-transparent px-2 py-1 text-[15px] font-semibold text-ink outline-none hover:border-black/10 focus:border-blue"
      />
      <button
        type="button"
        title="Advanced graph editor"
        onClick={props.onCanvas}
        className={`${BUTTON} text-ink hover:bg-black/5`}
      >
        <Network size={14} /> Open in canvas
      </button>
      <button
        type="button"
        aria-pressed={copilotOpen}
        onClick={props.onCopilot}
        className={`${BUTTON} ${copilotOpen ? 'bg-indigo text-white' : 'text-indigo hover:bg-indigo/10'}`}
      >
        <Sparkles size={14} /> Copilot
      </button>
      {running ? (
        <button type="button" onClick={props.onStop} className={`${BUTTON} bg-red text-white`}>
          <Square size={14} /> Stop
        </button>
      ) : (
        <button
          type="button"
          onClick={props.onRun}
          className={`${BUTTON} bg-black/5 text-ink hover:bg-black/10`}
        >
          <Play size={14} /> Test run
        </button>
      )}
      <button
        type="button"
        disabled={saving}
        onClick={props.onSave}
        className={`${BUTTON} bg-blue text-white`}
      >
        <Save size={14} /> {saving ? 'Saving…' : 'Save'}
      </button>
    </header>
  );
}
