import { Send, Sparkles } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useDictation } from '../../voice/use-dictation';
import { appendDictated, DictationButton, LISTENING_PLACEHOLDER } from './DictationButton';
import type { Studio } from './use-studio';

/** The right rail: the chat with the assistant about the simulation shown. */
export function ChatRail({ studio }: { studio: Studio }) {
  const [text, setText] = useState('');
  const list = useRef<HTMLDivElement>(null);
  const dictation = useDictation(
    (heard) => {
      setText((current) => appendDictated(current, heard));
    },
    (error) => {
      studio.say(error);
    },
  );
  const send = () => {
    if (text.trim() === '' || studio.editing) return;
    setText('');
    void studio.edit(text);
  };

  useEffect(() => {
    list.current?.scrollTo({ top: list.current.scrollHeight });
  }, [studio.chat, studio.editing]);

  return (
    <div className="flex w-[300px] shrink-0 flex-col border-l border-black/10">
      <div className="flex h-10 shrink-0 items-center gap-2 px-3 text-[13px] font-bold">
        <Sparkles size={15} className="text-[#7c5cff]" />
        Tarni
      </div>
      <div
        ref={list}
        data-testid="sim-chat"
        className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto px-3 py-2"
      >
        {studio.chat.length === 0 && (
          <div className="px-1 pt-6 text-center text-xs leading-5 text-black/45">
            <div>Refine the simulation with plain language —</div>
            <div>“make the orbits faster”, “add a glowing moon”,</div>
            <div>“turn on physics”, “color the sphere red”.</div>
          </div>
        )}
        {studio.chat.map((message) =>
          message.role === 'user' ? (
            <div
              key={message.id}
              data-role="user"
              className="ml-8 self-end whitespace-pre-wrap break-words rounded-md bg-blue px-3 py-1.5 text-[13px] text-white"
            >
              {message.text}
            </div>
          ) : (
            <div
              key={message.id}
              data-role="assistant"
              className="mr-8 self-start whitespace-pre-wrap break-words rounded-md bg-black/5 px-3 py-1.5 text-[13px]"
            >
              {message.text}
              {message.meta !== undefined && message.meta !== '' && (
                <div
                  data-testid="sim-chat-meta"
                  className="mt-1 border-t border-black/10 pt-1 text-[11px] text-black/50"
                >
                  {message.meta}
                </div>
              )}
            </div>
          ),
        )}
        {studio.editing && (
          <div className="mr-8 self-start rounded-md bg-black/5 px-3 py-1.5 text-[13px] text-black/50">
            Thinking…
          </div>
        )}
      </div>
      <div className="flex shrink-0 items-center gap-1 border-t border-black/10 p-2">
        <input
          aria-label="Change request"
          className="h-8 min-w-0 flex-1 rounded-sm border border-black/10 bg-white px-2.5 text-[13px] outline-none"
          placeholder={
            dictation.listening ? LISTENING_PLACEHOLDER : 'Ask Tarni to change something…'
          }
          value={text}
          onChange={(event) => {
            setText(event.currentTarget.value);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
              event.preventDefault();
              send();
            }
          }}
        />
        <DictationButton dictation={dictation} title="Speak your change" />
        <button
          type="button"
          title="Send"
          className="flex h-8 w-8 shrink-0 items-center justify-center rounded-sm bg-linear-135 from-[#7c5cff] to-[#4ea0ff] text-white disabled:opacity-50"
          disabled={studio.editing}
          onClick={send}
        >
          <Send size={14} />
        </button>
      </div>
    </div>
  );
}
