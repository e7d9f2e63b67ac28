import { ArrowUp, Mic, Paperclip, Square, VolumeX, X } from 'lucide-react';
import { useLayoutEffect, useRef, type KeyboardEvent } from 'react';
import { baseName } from './file-kinds';

const MAX_INPUT_HEIGHT_PX = 180;

export interface ChatComposerProps {
  input: string;
  setInput: (text: string) => void;
  send: () => void;
  stop: () => void;
  busy: boolean;
  attachments: readonly string[];
  attach: () => void;
  removeAttachment: (index: number) => void;
  listening: boolean;
  toggleMic: () => void;
  speaking: boolean;
  stopSpeaking: () => void;
}

/** The composer: attachments, attach and microphone, the growing text box, Send or Stop. */
export function ChatComposer(props: ChatComposerProps) {
  const box = useRef<HTMLTextAreaElement>(null);
  const canSend = !props.busy && (props.input.trim() !== '' || props.attachments.length > 0);
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    el.style.height = 'auto';
    el.style.height = `${String(Math.min(el.scrollHeight, MAX_INPUT_HEIGHT_PX))}px`;
  }, [props.input]);
  const onKey = (e: KeyboardEvent) => {
    if (e.key === 'Enter' && !e.shiftKey) {
      e.preventDefault();
      if (canSend) props.send();
    }
  };
  return (
    <div
      data-composer
      className="w-full rounded-xl border border-[rgba(0,0,0,0.12)] bg-white p-2.5 shadow-[0_4px_18px_rgba(0,0,0,0.06)]"
    >
      {props.attachments.length > 0 && (
        <div className="flex flex-wrap gap-1.5 px-1 pt-0 pb-1.5">
          {props.attachments.map((path, i) => (
            <span
              key={path}
              title={path}
              data-attachment
              className="inline-flex items-center gap-1 rounded-sm bg-surface-grey py-[3px] pr-1.5 pl-2.5 text-[12px]"
            >
              {baseName(path)}
              <button
                type="button"
                aria-label="Remove"
                title="Remove"
                onClick={() => {
                  props.removeAttachment(i);
                }}
                className="flex cursor-pointer border-none bg-transparent p-0.5"
              >
                <X size={12} aria-hidden="true" />
              </button>
            </span>
          ))}
        </div>
      )}
      <div className="flex items-end gap-1.5">
        <button
          type="button"
          aria-label="Attach files"
          title="Attach files"
          onClick={props.attach}
          className={`${ROUND_BUTTON} cursor-pointer ${
            props.attachments.length > 0 ? 'bg-[#E3F2FD]' : 'bg-transparent'
          }`}
        >
          <Paperclip size={18} aria-hidden="true" />
        </button>
        <button
          type="button"
          aria-label={props.listening ? 'Stop listening' : 'Speak to Tarni'}
          title={props.listening ? 'Stop listening' : 'Speak to Tarni'}
          onClick={props.toggleMic}
          className={`${ROUND_BUTTON} cursor-pointer bg-transparent ${
            props.listening ? 'animate-mic-pulse text-blue' : ''
          }`}
        >
          <Mic size={18} aria-hidden="true" />
        </button>
        <textarea
          ref={box}
          aria-label="Message Tarni"
          placeholder={
            props.listening
              ? 'Listening… speak, then pause to send'
              : 'Ask Tarni anything... (Shift+Enter for a new line)'
          }
          rows={1}
          value={props.input}
          onChange={(e) => {
            props.setInput(e.target.value);
          }}
          onKeyDown={onKey}
          // Grows with its text up to MAX_INPUT_HEIGHT_PX (the effect above sets the height).
          className="max-h-[180px] flex-1 resize-none border-none bg-transparent px-1 py-2 text-[15px] outline-none"
        />
        {props.speaking && (
          <button
            type="button"
            aria-label="Stop speaking"
            title="Stop speaking"
            onClick={props.stopSpeaking}
            className={`${ROUND_BUTTON} cursor-pointer bg-transparent`}
          >
            <VolumeX size={18} aria-hidden="true" />
          </button>
        )}
        {props.busy ? (
          <button
            type="button"
            aria-label="Stop generating"
            title="Stop generating"
            onClick={props.stop}
            className={`${ROUND_BUTTON} cursor-pointer bg-ink text-white`}
          >
            <Square size={14} fill="#fff" aria-hidden="true" />
          </button>
        ) : (
          <button
            type="button"
            aria-label="Send"
            title="Send message"
            disabled={!canSend}
            onClick={props.send}
            className={`${ROUND_BUTTON} text-white ${
              canSend ? 'cursor-pointer bg-ink' : 'cursor-default bg-[#D1D1D6]'
            }`}
          >
            <ArrowUp size={18} aria-hidden="true" />
          </button>
        )}
      </div>
    </div>
  );
}

const ROUND_BUTTON = 'flex size-9 shrink-0 items-center justify-center rounded-full border-none';
