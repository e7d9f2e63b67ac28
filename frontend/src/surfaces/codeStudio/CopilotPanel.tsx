import {
  ChevronsLeft,
  ChevronsRight,
  Loader2,
  Mic,
  Plus,
  Send,
  Sparkles,
  Square,
  X,
} from 'lucide-react';
import { useCallback, useState } from 'react';
import { useStore } from '../../lib/store';
import { useDictation } from '../../voice/use-dictation';
import type { CopilotActions } from './copilot-actions';
import { reportError, type CopilotStore } from './copilot-store';
import { ConversationView } from './ConversationView';
import { WorkStrip } from './WorkStrip';

export interface CopilotPanelProps {
  copilot: CopilotStore;
  actions: CopilotActions;
}

const headerButton = 'flex h-7 w-7 items-center justify-center rounded-[8px] hover:bg-black/10';

function placeholderOf(listening: boolean, running: boolean): string {
  if (listening) return 'Listening… speak, then pause';
  if (running) return 'Tarni is working — you can compose your next message…';
  return 'Ask Tarni to build or change something…  (Enter to send)';
}

function ProcessChips({ copilot, actions }: CopilotPanelProps) {
  const procs = useStore(copilot, (s) => s.procs);
  if (procs.length === 0) return null;
  return (
    <div className="mx-3 mb-1 flex flex-col gap-1">
      {procs.map((proc) => (
        <div
          key={proc.pid}
          data-testid="process-chip"
          className="flex items-center gap-2 rounded-full bg-black/5 px-2.5 py-0.5 text-[11.5px]"
        >
          <Loader2
            size={11}
            className="shrink-0 animate-spin text-[#7ee2a8] [animation-duration:1.6s]"
          />
          <span className="min-w-0 flex-1 truncate font-mono" title={proc.command}>
            {proc.command}
          </span>
          <span className="text-black/45">pid {proc.pid}</span>
          <button
            type="button"
            title="Kill process"
            className="rounded-full p-0.5 hover:bg-black/10"
            onClick={() => void actions.kill(proc.pid)}
          >
            <X size={11} />
          </button>
        </div>
      ))}
    </div>
  );
}

/** The copilot column: conversation, the run's activity, processes, and the input row. */
export function CopilotPanel({ copilot, actions }: CopilotPanelProps) {
  const [expanded, setExpanded] = useState(true);
  const entries = useStore(copilot, (s) => s.entries);
  const running = useStore(copilot, (s) => s.running);
  const activity = useStore(copilot, (s) => s.activity);
  const input = useStore(copilot, (s) => s.input);
  // Stable, so the conversation is not drawn again for what changes only around it.
  const setInput = useCallback(
    (text: string) => {
      copilot.set((state) => ({ ...state, input: text }));
    },
    [copilot],
  );
  const onAnswer = useCallback(
    (index: number, send: string, show: string) => void actions.answer(index, send, show),
    [actions],
  );
  const onUndo = useCallback((index: number) => void actions.undo(index), [actions]);
  const dictation = useDictation(
    (heard) => {
      const current = copilot.get().input;
      setInput(current.trim() === '' ? heard : `${current.trimEnd()} ${heard}`);
    },
    (text) => {
      reportError(copilot, text);
    },
  );

  if (!expanded) {
    return (
      <div
        className="flex h-full w-[42px] shrink-0 flex-col items-center border-l border-black/10 transition-[width] duration-[180ms]"
        data-testid="copilot"
      >
        <div className="flex h-[38px] items-center">
          <button
            type="button"
            title="Expand Tarni"
            className={headerButton}
            onClick={() => {
              setExpanded(true);
            }}
          >
            <ChevronsLeft size={15} />
          </button>
        </div>
        <button
          type="button"
          aria-label="Expand Tarni"
          className="flex w-full flex-1 flex-col items-center gap-2 pt-2"
          onClick={() => {
            setExpanded(true);
          }}
        >
          <Sparkles size={16} className="text-[#9b8cff]" />
          {running && <Loader2 size={14} className="animate-spin" />}
        </button>
      </div>
    );
  }

  return (
    <div
      className="flex h-full w-[340px] shrink-0 flex-col border-l border-black/10 transition-[width] duration-[180ms]"
      data-testid="copilot"
    >
      <div className="flex h-[38px] shrink-0 items-center gap-2 px-2">
        <button
          type="button"
          title="Collapse"
          className={headerButton}
          onClick={() => {
            setExpanded(false);
          }}
        >
          <ChevronsRight size={15} />
        </button>
        <Sparkles size={14} className="text-[#9b8cff]" />
        <span className="flex-1 text-[13px] font-semibold">Tarni</span>
        {running ? (
          <button
            type="button"
            className="flex items-center gap-1 rounded-[8px] px-2 py-1 text-[12px] hover:bg-black/10"
            onClick={() => void actions.stop()}
          >
            <Square size={11} /> Stop
          </button>
        ) : (
          entries.length > 0 && (
            <button
              type="button"
              title="New chat (keeps all files)"
              className={headerButton}
              onClick={() => void actions.newChat()}
            >
              <Plus size={15} />
            </button>
          )
        )}
      </div>
      <ConversationView
        entries={entries}
        running={running}
        onAnswer={onAnswer}
        onUndo={onUndo}
        onSuggest={setInput}
      />
      <WorkStrip running={running} lines={activity} />
      <ProcessChips copilot={copilot} actions={actions} />
      <div className="flex items-end gap-1.5 border-t border-black/10 p-2">
        <textarea
          rows={2}
          value={input}
          placeholder={placeholderOf(dictation.listening, running)}
          className="min-w-0 flex-1 resize-none rounded-[10px] border border-black/15 bg-white/70 px-2 py-1.5 text-[12.5px] outline-none"
          data-testid="copilot-input"
          onChange={(event) => {
            setInput(event.target.value);
          }}
          onKeyDown={(event) => {
            if (event.key !== 'Enter' || event.shiftKey) return;
            event.preventDefault();
            void actions.send();
          }}
        />
        <button
          type="button"
          title={dictation.listening ? 'Stop listening' : 'Speak your prompt'}
          className={`flex h-8 w-8 items-center justify-center rounded-[10px] border ${
            dictation.listening
              ? 'border-[rgba(0,122,255,0.4)] bg-[rgba(0,122,255,0.08)] text-[#007AFF]'
              : 'border-black/15'
          }`}
          onClick={dictation.toggle}
        >
          <Mic
            size={14}
            style={
              dictation.listening
                ? { animation: 'tarni-mic-pulse 1.2s ease-in-out infinite' }
                : undefined
            }
          />
        </button>
        <button
          type="button"
          aria-label="Send"
          disabled={running || input.trim() === ''}
          className="flex h-8 w-8 items-center justify-center rounded-[10px] bg-linear-135 from-[#4ea0ff] to-[#7c5cff] text-white disabled:opacity-40"
          onClick={() => void actions.send()}
        >
          <Send size={14} />
        </button>
      </div>
    </div>
  );
}
