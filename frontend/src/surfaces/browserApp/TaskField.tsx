import { Mic, MicOff, Send } from 'lucide-react';
import { useDictation } from '../../voice/use-dictation';

export interface TaskFieldProps {
  value: string;
  running: boolean;
  onChange: (text: string) => void;
  onRun: () => void;
  /** An utterance heard while dictating, to append to the field. */
  onDictated: (heard: string) => void;
  onError: (text: string) => void;
}

/** The task field: Enter (without Shift) or Send runs it; the microphone dictates into it. */
export function TaskField({
  value,
  running,
  onChange,
  onRun,
  onDictated,
  onError,
}: TaskFieldProps) {
  const dictation = useDictation(onDictated, onError);
  const placeholder = dictation.listening
    ? 'Listening… speak, then pause'
    : running
      ? 'Tarni is browsing — compose your next task…'
      : 'Ask Tarni to do something on the web…';
  return (
    <div className="flex shrink-0 items-end gap-1 border-t border-black/8 p-2">
      <textarea
        data-testid="browser-task-field"
        aria-label="Task"
        rows={2}
        placeholder={placeholder}
        value={value}
        onChange={(event) => {
          onChange(event.target.value);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.shiftKey) {
            event.preventDefault();
            onRun();
          }
        }}
        className="min-w-0 flex-1 resize-none rounded-sm border border-black/15 px-2 py-1 text-[13px] text-ink outline-none"
      />
      <button
        type="button"
        title={dictation.listening ? 'Stop listening' : 'Speak your task'}
        aria-label={dictation.listening ? 'Stop listening' : 'Speak your task'}
        onClick={dictation.toggle}
        className={`flex h-8 w-8 cursor-pointer items-center justify-center rounded-full border-none ${
          dictation.listening ? 'bg-red text-white' : 'bg-surface-grey text-black/60'
        }`}
      >
        {dictation.listening ? <MicOff size={15} aria-hidden /> : <Mic size={15} aria-hidden />}
      </button>
      <button
        type="button"
        title="Send"
        aria-label="Send"
        disabled={running || value.trim() === ''}
        onClick={onRun}
        className="flex h-8 w-8 cursor-pointer items-center justify-center rounded-full border-none bg-blue text-white disabled:cursor-default disabled:opacity-40"
      >
        <Send size={14} aria-hidden />
      </button>
    </div>
  );
}
