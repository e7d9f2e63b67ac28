import { LISTENING_BLUE, MIC_PULSE } from '../../ui/tokens';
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
    <div data-composer style={frame}>
      {props.attachments.length > 0 && (
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6, padding: '0 4px 6px' }}>
          {props.attachments.map((path, i) => (
            <span key={path} title={path} data-attachment style={chip}>
              {baseName(path)}
              <button
                type="button"
                aria-label="Remove"
                title="Remove"
                onClick={() => {
                  props.removeAttachment(i);
                }}
                style={iconButton}
              >
                <X size={12} aria-hidden="true" />
              </button>
            </span>
          ))}
        </div>
      )}
      <div style={{ display: 'flex', alignItems: 'flex-end', gap: 6 }}>
        <button
          type="button"
          aria-label="Attach files"
          title="Attach files"
          onClick={props.attach}
          style={{
            ...roundButton,
            background: props.attachments.length > 0 ? '#E3F2FD' : 'transparent',
          }}
        >
          <Paperclip size={18} aria-hidden="true" />
        </button>
        <button
          type="button"
          aria-label={props.listening ? 'Stop listening' : 'Speak to Tarni'}
          title={props.listening ? 'Stop listening' : 'Speak to Tarni'}
          onClick={props.toggleMic}
          style={{
            ...roundButton,
            ...(props.listening && { color: LISTENING_BLUE, animation: MIC_PULSE }),
          }}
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
          style={textBox}
        />
        {props.speaking && (
          <button
            type="button"
            aria-label="Stop speaking"
            title="Stop speaking"
            onClick={props.stopSpeaking}
            style={roundButton}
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
            style={{ ...roundButton, background: '#1d1d1f', color: '#fff' }}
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
            style={{
              ...roundButton,
              background: canSend ? '#1d1d1f' : '#D1D1D6',
              color: '#fff',
              cursor: canSend ? 'pointer' : 'default',
            }}
          >
            <ArrowUp size={18} aria-hidden="true" />
          </button>
        )}
      </div>
    </div>
  );
}

const frame = {
  background: '#fff',
  border: '1px solid rgba(0,0,0,0.12)',
  borderRadius: 24,
  padding: 10,
  boxShadow: '0 4px 18px rgba(0,0,0,0.06)',
  width: '100%',
} as const;
const chip = {
  display: 'inline-flex',
  alignItems: 'center',
  gap: 4,
  background: '#F2F2F7',
  borderRadius: 8,
  padding: '3px 6px 3px 10px',
  fontSize: 12,
} as const;
const iconButton = {
  border: 'none',
  background: 'transparent',
  cursor: 'pointer',
  padding: 2,
  display: 'flex',
} as const;
const roundButton = {
  width: 36,
  height: 36,
  borderRadius: '50%',
  border: 'none',
  background: 'transparent',
  cursor: 'pointer',
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
  flexShrink: 0,
} as const;
const textBox = {
  flex: 1,
  border: 'none',
  outline: 'none',
  resize: 'none',
  font: 'inherit',
  fontSize: 15,
  padding: '8px 4px',
  maxHeight: MAX_INPUT_HEIGHT_PX,
  background: 'transparent',
} as const;
