import { Sparkles, Undo2 } from 'lucide-react';

export interface CopilotPanelProps {
  instruction: string;
  onInstruction: (text: string) => void;
  busy: boolean;
  canUndo: boolean;
  onApply: () => void;
  onUndo: () => void;
}

/** The assistant that changes the workflow from a sentence, with Undo of its changes. */
export function CopilotPanel({
  instruction,
  onInstruction,
  busy,
  canUndo,
  onApply,
  onUndo,
}: CopilotPanelProps) {
  return (
    <aside
      data-testid="steps-copilot"
      className="flex w-[300px] shrink-0 flex-col gap-3 border-l border-black/10 bg-white p-4"
    >
      <div className="flex items-center gap-2">
        <Sparkles size={16} className="text-indigo" aria-hidden="true" />
        <h3 className="flex-1 text-sm font-bold text-ink">Change something</h3>
        {canUndo && (
          <button
            type="button"
            onClick={onUndo}
            className="flex items-center gap-1 rounded-sm px-2 py-1 text-xs font-semibold text-blue hover:bg-blue/10"
          >
            <Undo2 size={12} /> Undo
          </button>
        )}
      </div>
      <textarea
        aria-label="Change instruction"
        rows={3}
        placeholder={'e.g. "also send it to Slack" or "make it run every Friday at 5pm"'}
        value={instruction}
        onChange={(event) => {
          onInstruction(event.target.value);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.shiftKey) {
            event.preventDefault();
            onApply();
          }
        }}
        className="w-full rounded-sm border border-black/15 bg-white px-2.5 py-1.5 text-sm text-ink outline-none focus:border-blue"
      />
      <button
        type="button"
        disabled={busy || instruction.trim() === ''}
        onClick={onApply}
        className="rounded-sm bg-indigo px-3 py-2 text-sm font-semibold text-white disabled:opacity-50"
      >
        {busy ? 'Thinking…' : 'Apply change'}
      </button>
      <p className="text-xs text-grey">
        Describe the change in plain words — steps will update automatically.
      </p>
    </aside>
  );
}
