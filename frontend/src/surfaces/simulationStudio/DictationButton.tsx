import { Mic } from 'lucide-react';
import type { Dictation } from '../../voice/use-dictation';

/** `text` put after `current`, one blank between them (trailing blanks of `current` dropped). */
export function appendDictated(current: string, text: string): string {
  const kept = current.replace(/\s+$/, '');
  return kept === '' ? text : `${kept} ${text}`;
}

/** The placeholder of a field while its microphone listens. */
export const LISTENING_PLACEHOLDER = 'Listening… speak, then pause';

/** A field's microphone: highlighted, its icon pulsing, while it listens. */
export function DictationButton({ dictation, title }: { dictation: Dictation; title: string }) {
  const { listening } = dictation;
  return (
    <button
      type="button"
      title={listening ? 'Stop listening' : title}
      aria-pressed={listening}
      className={`flex h-8 w-8 shrink-0 items-center justify-center rounded-sm ${
        listening ? 'bg-red/15 text-red' : 'text-black/55 hover:bg-black/5'
      }`}
      onClick={dictation.toggle}
    >
      <Mic
        size={16}
        className={listening ? 'animate-[tarni-mic-pulse_1.2s_ease-in-out_infinite]' : ''}
      />
    </button>
  );
}
