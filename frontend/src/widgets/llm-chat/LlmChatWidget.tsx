import { ArrowUp, Star } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { useFrameClose } from '../../desktop/frame-close';
import { CloseButton } from '../../ui/CloseButton';
import { askLlm } from './ask-llm';

export const GREETING = 'Hello! I am Tarni. How can I help you today?';
/** The list is scrolled once the new bubble has been laid out. */
const SCROLL_DELAY_MS = 50;

interface Message {
  role: 'user' | 'assistant';
  content: string;
}

function Bubble({ message }: { message: Message }) {
  const mine = message.role === 'user';
  return (
    <div
      data-testid="chat-bubble"
      data-role={message.role}
      className={`mb-4 max-w-[360px] px-4 py-3 text-[15px] leading-[1.625] wrap-anywhere whitespace-pre-wrap ${
        mine
          ? 'self-end rounded-[20px_20px_4px_20px] bg-blue text-white'
          : 'self-start rounded-[20px_20px_20px_4px] bg-[#F8F8FA] text-ink'
      }`}
    >
      {message.content}
    </div>
  );
}

/**
 * A small chat with the agent's language model: each question is sent on its
 * own, answers are appended as they arrive, and the conversation lives only
 * as long as the widget.
 */
export function LlmChatWidget({ node }: RegisteredNodeProps) {
  const [messages, setMessages] = useState<Message[]>([{ role: 'assistant', content: GREETING }]);
  const [draft, setDraft] = useState('');
  // Questions still waiting; several may be, and the typing line shows while any is.
  const [pending, setPending] = useState(0);
  const listRef = useRef<HTMLDivElement>(null);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  const mounted = useRef(true);
  // An agent's node carries no function: its cross closes the frame it is drawn in.
  const closeFrame = useFrameClose();
  const onClose = typeof node.onClose === 'function' ? (node.onClose as () => void) : closeFrame;

  useEffect(() => {
    mounted.current = true;
    const pendingTimers = timers.current;
    return () => {
      mounted.current = false;
      for (const timer of pendingTimers) clearTimeout(timer);
      pendingTimers.clear();
    };
  }, []);

  const scrollSoon = () => {
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      const list = listRef.current;
      if (list) list.scrollTop = list.scrollHeight;
    }, SCROLL_DELAY_MS);
    timers.current.add(timer);
  };

  const ask = () => {
    const question = draft.trim();
    if (question === '') return;
    setMessages((list) => [...list, { role: 'user', content: question }]);
    setDraft('');
    setPending((n) => n + 1);
    scrollSoon();
    void askLlm(question).then((answer) => {
      if (!mounted.current) return;
      setMessages((list) => [...list, { role: 'assistant', content: answer }]);
      setPending((n) => n - 1);
      scrollSoon();
    });
  };

  return (
    <div
      data-testid="llm-chat"
      className="flex h-[800px] w-[800px] flex-col overflow-hidden rounded-[28px] bg-white shadow-[0_25px_50px_-12px_rgba(0,0,0,0.25)]"
    >
      <div className="flex items-center gap-3 px-6 py-5">
        {/* The gradient mixes in sRGB, as the rest of the desktop's do. */}
        <div className="flex rounded-lg bg-[linear-gradient(to_bottom_right,#8E2DE2,#4A00E0)] p-2.5 text-white shadow-[0_4px_8px_rgba(74,0,224,0.3)]">
          <Star size={20} aria-hidden="true" />
        </div>
        <div className="flex-1">
          <div className="text-[18px] font-bold text-[#333333]">Tarni</div>
          <div className="text-[13px] text-[#9E9EA3]">AI Assistant</div>
        </div>
        <CloseButton size={36} onClose={() => onClose?.()} />
      </div>
      <div
        ref={listRef}
        data-testid="chat-messages"
        className="flex min-h-0 flex-1 flex-col overflow-y-auto px-6 pt-2 pb-6"
      >
        {messages
          .filter((message) => message.content !== '')
          .map((message, index) => (
            // Messages are only ever appended, so a place keeps its message.
            <Bubble key={index} message={message} />
          ))}
        {pending > 0 && (
          <div data-testid="chat-typing" className="self-start text-[12px] text-[grey] italic">
            Tarni is typing...
          </div>
        )}
      </div>
      <div className="p-5">
        <div className="flex items-center rounded-[30px] bg-[#F8F8FA] px-5 py-2">
          <input
            data-testid="chat-input"
            value={draft}
            placeholder="Ask anything..."
            onChange={(event) => {
              setDraft(event.target.value);
            }}
            onKeyDown={(event) => {
              if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
                event.preventDefault();
                ask();
              }
            }}
            className="flex-1 border-none bg-transparent text-[15px] outline-none"
          />
          <button
            type="button"
            aria-label="Send"
            onClick={ask}
            className="ml-3 flex h-10 w-10 shrink-0 cursor-pointer items-center justify-center rounded-full border-none bg-blue text-white"
          >
            <ArrowUp size={20} aria-hidden="true" />
          </button>
        </div>
      </div>
    </div>
  );
}
