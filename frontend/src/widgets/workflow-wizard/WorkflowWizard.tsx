import { Send, Wand2 } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { WELCOME, saveWorkflow, sendWizardMessage, startWizard, type StepCard } from './wizard-api';

interface Message {
  text: string;
  isUser: boolean;
  card: StepCard | null;
}

export interface WorkflowWizardProps extends Partial<RegisteredNodeProps> {
  /** Called on Cancel and when the start fails; shown from the registry there is none. */
  onCancel?: () => void;
  /** Called once the workflow is saved; the conversation stays on screen. */
  onSaved?: () => void;
}

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** A chat with the agent that builds a workflow step by step, then saves it. */
export function WorkflowWizard({ onCancel, onSaved }: WorkflowWizardProps) {
  const [sessionId, setSessionId] = useState<string | null>(null);
  const [messages, setMessages] = useState<Message[]>([]);
  const [input, setInput] = useState('');
  const [busy, setBusy] = useState(true);
  const mounted = useRef(true);
  const end = useRef<HTMLDivElement>(null);
  const actions = useRef({ onCancel, onSaved });
  useLayoutEffect(() => {
    actions.current = { onCancel, onSaved };
  });

  useEffect(() => {
    mounted.current = true;
    startWizard()
      .then((id) => {
        if (!mounted.current) return;
        setSessionId(id);
        setMessages([{ text: WELCOME, isUser: false, card: null }]);
      })
      .catch((error: unknown) => {
        console.error('[workflow wizard] start failed:', error);
        actions.current.onCancel?.();
      })
      .finally(() => {
        if (mounted.current) setBusy(false);
      });
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    end.current?.scrollIntoView({ behavior: 'smooth', block: 'end' });
  }, [messages]);

  const say = (message: Message) => {
    if (mounted.current) setMessages((list) => [...list, message]);
  };

  const send = async (message: string) => {
    if (sessionId === null || busy || message.trim() === '') return;
    say({ text: message, isUser: true, card: null });
    setInput('');
    setBusy(true);
    try {
      const reply = await sendWizardMessage(sessionId, message);
      if (reply.kind === 'finished') {
        // A failed save only ends the wait: the conversation stays to finish again.
        if (await saveWorkflow(reply.steps).catch(() => false)) actions.current.onSaved?.();
      } else {
        say({ text: reply.text, isUser: false, card: reply.card });
      }
    } catch (error) {
      say({ text: `Sorry, an error occurred: ${errorText(error)}`, isUser: false, card: null });
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void send(input);
  };

  return (
    <section
      data-testid="workflow-wizard"
      className="flex h-[480px] w-full max-w-[640px] flex-col overflow-hidden rounded-2xl bg-white/90 shadow-lg"
    >
      <header className="flex items-center gap-2 border-b border-black/10 px-4 py-3">
        <Wand2 size={18} className="text-indigo" />
        <h3 className="m-0 flex-1 text-base font-semibold text-ink">Workflow Wizard</h3>
        <button
          type="button"
          className="rounded-lg px-3 py-1 text-sm text-grey hover:bg-black/5"
          onClick={() => actions.current.onCancel?.()}
        >
          Cancel
        </button>
        <button
          type="button"
          disabled={busy || sessionId === null}
          className="rounded-lg bg-blue px-3 py-1 text-sm font-medium text-white disabled:opacity-50"
          onClick={() => void send('Finish workflow')}
        >
          Finish &amp; Save
        </button>
      </header>
      <div className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto p-4" role="log">
        {messages.map((message, index) => (
          <div
            key={index}
            data-testid={message.isUser ? 'wizard-user' : 'wizard-agent'}
            className={`max-w-[80%] rounded-xl px-3 py-2 text-sm break-words whitespace-pre-wrap ${
              message.isUser ? 'self-end bg-blue text-white' : 'self-start bg-surface-grey text-ink'
            }`}
          >
            {message.text}
            {message.card && <StepCardView card={message.card} />}
          </div>
        ))}
        <div ref={end} />
      </div>
      <div className="flex items-center gap-2 border-t border-black/10 p-3">
        <input
          className="min-w-0 flex-1 rounded-lg border border-black/15 px-3 py-2 text-sm outline-none focus:border-blue"
          placeholder={'Describe the next step (e.g., "Email the results")...'}
          value={input}
          disabled={busy}
          onChange={(event) => {
            setInput(event.target.value);
          }}
          onKeyDown={onKeyDown}
        />
        <button
          type="button"
          aria-label="Send"
          disabled={busy || sessionId === null || input.trim() === ''}
          className="rounded-lg bg-blue p-2 text-white disabled:opacity-50"
          onClick={() => void send(input)}
        >
          <Send size={16} />
        </button>
      </div>
    </section>
  );
}

function StepCardView({ card }: { card: StepCard }) {
  return (
    <div data-testid="wizard-card" className="mt-2 rounded-lg bg-white px-3 py-2 text-xs text-ink">
      {card.agent && <div>Agent: {card.agent}</div>}
      {card.action && <div>Action: {card.action}</div>}
      {card.needsHuman && <div className="text-orange"> Requires Human Input</div>}
    </div>
  );
}
