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
      style={{
        alignSelf: mine ? 'flex-end' : 'flex-start',
        maxWidth: 360,
        padding: '12px 16px',
        marginBottom: 16,
        fontSize: 15,
        lineHeight: 1.625,
        whiteSpace: 'pre-wrap',
        overflowWrap: 'anywhere',
        background: mine ? '#007AFF' : '#F8F8FA',
        color: mine ? '#FFFFFF' : '#1D1D1F',
        borderRadius: mine ? '20px 20px 4px 20px' : '20px 20px 20px 4px',
      }}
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
      style={{
        width: 800,
        height: 800,
        background: '#FFFFFF',
        borderRadius: 28,
        boxShadow: '0 25px 50px -12px rgba(0,0,0,0.25)',
        display: 'flex',
        flexDirection: 'column',
        overflow: 'hidden',
      }}
    >
      <div style={{ padding: '20px 24px', display: 'flex', alignItems: 'center', gap: 12 }}>
        <div
          style={{
            padding: 10,
            borderRadius: 16,
            background: 'linear-gradient(to bottom right, #8E2DE2, #4A00E0)',
            boxShadow: '0 4px 8px rgba(74,0,224,0.3)',
            display: 'flex',
            color: '#FFFFFF',
          }}
        >
          <Star size={20} aria-hidden="true" />
        </div>
        <div style={{ flex: 1 }}>
          <div style={{ fontSize: 18, fontWeight: 700, color: '#333333' }}>Tarni</div>
          <div style={{ fontSize: 13, color: '#9E9EA3' }}>AI Assistant</div>
        </div>
        <CloseButton size={36} onClose={() => onClose?.()} />
      </div>
      <div
        ref={listRef}
        data-testid="chat-messages"
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: 'auto',
          padding: '8px 24px 24px',
          display: 'flex',
          flexDirection: 'column',
        }}
      >
        {messages
          .filter((message) => message.content !== '')
          .map((message, index) => (
            // Messages are only ever appended, so a place keeps its message.
            <Bubble key={index} message={message} />
          ))}
        {pending > 0 && (
          <div
            data-testid="chat-typing"
            style={{ alignSelf: 'flex-start', fontSize: 12, color: 'grey', fontStyle: 'italic' }}
          >
            Tarni is typing...
          </div>
        )}
      </div>
      <div style={{ padding: 20 }}>
        <div
          style={{
            background: '#F8F8FA',
            borderRadius: 30,
            padding: '8px 20px',
            display: 'flex',
            alignItems: 'center',
          }}
        >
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
            style={{
              flex: 1,
              border: 'none',
              outline: 'none',
              background: 'transparent',
              fontSize: 15,
            }}
          />
          <button
            type="button"
            aria-label="Send"
            onClick={ask}
            style={{
              marginLeft: 12,
              width: 40,
              height: 40,
              borderRadius: '50%',
              border: 'none',
              background: '#007AFF',
              color: '#FFFFFF',
              display: 'flex',
              alignItems: 'center',
              justifyContent: 'center',
              cursor: 'pointer',
              flexShrink: 0,
            }}
          >
            <ArrowUp size={20} aria-hidden="true" />
          </button>
        </div>
      </div>
    </div>
  );
}
