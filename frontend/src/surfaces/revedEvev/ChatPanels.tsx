import { AnimatePresence, motion } from 'framer-motion';
import { ArrowDown, Check, Loader2, Sparkles, Upload, X } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { CreatedFile, PlanStep } from './chat-stream';

const THINKING_WORDS = ['Thinking', 'Analyzing', 'Researching', 'Processing'];
const THINKING_WORD_MS = 4000;

/** While busy: the status text, else "Writing" once streaming, else a word that changes. */
export function ThinkingLine(props: { statusText: string | null; streaming: boolean }) {
  const [turn, setTurn] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => {
      setTurn((t) => t + 1);
    }, THINKING_WORD_MS);
    return () => {
      clearInterval(timer);
    };
  }, []);
  const text =
    props.statusText ??
    (props.streaming ? 'Writing' : (THINKING_WORDS[turn % THINKING_WORDS.length] ?? 'Thinking'));
  return (
    <div data-thinking style={{ display: 'flex', alignItems: 'center', gap: 10, color: '#666' }}>
      <motion.span
        animate={{ opacity: [0.3, 1, 0.3] }}
        transition={{ duration: 1.2, repeat: Infinity }}
        style={{ width: 10, height: 10, borderRadius: '50%', background: '#7C4DFF' }}
      />
      <AnimatePresence mode="wait">
        <motion.span
          key={text}
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0 }}
          transition={{ duration: 0.4 }}
        >
          {text}
        </motion.span>
      </AnimatePresence>
    </div>
  );
}

const CHIPS: readonly { label: string; fill?: string; send?: string }[] = [
  { label: 'Create image', fill: 'Create an image of ' },
  { label: 'Create music', fill: 'Create music that sounds like ' },
  {
    label: 'Boost my day',
    send: 'Give me a productivity boost: summarize my day and suggest priorities',
  },
  { label: 'Write anything', fill: 'Help me write ' },
];

/** The empty conversation: greeting, the composer and the four suggestion chips. */
export function ChatWelcome(props: {
  composer: React.ReactNode;
  fill: (text: string) => void;
  send: (text: string) => void;
}) {
  return (
    <div
      data-welcome
      style={{
        flex: 1,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 24,
        width: '100%',
        maxWidth: 800,
        margin: '0 auto',
        padding: 24,
      }}
    >
      <div
        style={{
          width: 56,
          height: 56,
          borderRadius: 18,
          background: 'linear-gradient(135deg, #7C4DFF, #E040FB)',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
        }}
      >
        <Sparkles size={28} color="#fff" aria-hidden="true" />
      </div>
      <h1 style={{ fontSize: 32, fontWeight: 700, textAlign: 'center', margin: 0 }}>
        <span style={{ display: 'block' }}>Hi there,</span>
        <span style={{ display: 'block', color: '#666' }}>Where should we start?</span>
      </h1>
      {props.composer}
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8, justifyContent: 'center' }}>
        {CHIPS.map((chip) => (
          <button
            key={chip.label}
            type="button"
            onClick={() => {
              if (chip.send !== undefined) props.send(chip.send);
              else props.fill(chip.fill ?? '');
            }}
            style={{
              border: '1px solid rgba(0,0,0,0.12)',
              borderRadius: 999,
              padding: '8px 16px',
              background: '#fff',
              cursor: 'pointer',
            }}
          >
            {chip.label}
          </button>
        ))}
      </div>
    </div>
  );
}

function StepIcon({ status }: { status: string }) {
  if (status === 'completed') return <Check size={16} color="#2E7D32" aria-label="completed" />;
  if (status === 'failed') return <X size={16} color="#E53935" aria-label="failed" />;
  if (status === 'pending') return <span style={{ width: 16, display: 'inline-block' }} />;
  return <Loader2 size={16} className="animate-spin" aria-label="running" />;
}

/** The side panel: the agent's plan and the files it wrote. */
export function ReasoningPanel(props: { plan: PlanStep[]; workingFiles: CreatedFile[] }) {
  return (
    <aside
      data-reasoning
      style={{
        width: 320,
        flexShrink: 0,
        borderLeft: '1px solid rgba(0,0,0,0.08)',
        padding: 20,
        overflowY: 'auto',
        background: 'rgba(250,250,252,0.9)',
      }}
    >
      <h2 style={{ fontSize: 16, fontWeight: 700, marginBottom: 12 }}>AI Reasoning</h2>
      <ol
        style={{ listStyle: 'none', padding: 0, display: 'flex', flexDirection: 'column', gap: 10 }}
      >
        {props.plan.map((step, i) => (
          <li key={`${String(i)}-${String(step.step)}`} style={{ display: 'flex', gap: 8 }}>
            <StepIcon status={step.status} />
            <div>
              <div>{step.title}</div>
              {step.tool !== '' && (
                <div style={{ fontSize: 12, color: '#666' }}>Tool: {step.tool}</div>
              )}
            </div>
          </li>
        ))}
      </ol>
      <h3 style={{ fontSize: 14, fontWeight: 700, margin: '16px 0 8px' }}>Working Files</h3>
      <ul style={{ listStyle: 'none', padding: 0 }}>
        {props.workingFiles.map((file, i) => (
          <li key={`${String(i)}-${file.path ?? ''}`} style={{ marginBottom: 6 }}>
            <div style={{ fontWeight: 600 }}>{file.name}</div>
            <div style={{ fontSize: 12, color: '#666', wordBreak: 'break-all' }}>{file.path}</div>
          </li>
        ))}
      </ul>
    </aside>
  );
}

/** The floating pill that brings the list back to its end. */
export function LatestButton(props: { onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={props.onClick}
      style={{
        position: 'absolute',
        left: '50%',
        transform: 'translateX(-50%)',
        bottom: 8,
        borderRadius: 999,
        border: '1px solid rgba(0,0,0,0.12)',
        background: '#fff',
        padding: '6px 14px',
        display: 'flex',
        alignItems: 'center',
        gap: 6,
        boxShadow: '0 2px 10px rgba(0,0,0,0.12)',
        cursor: 'pointer',
      }}
    >
      <ArrowDown size={14} aria-hidden="true" />
      Latest
    </button>
  );
}

/** Over the whole view while files are dragged over it. */
export function DropHint() {
  return (
    <div
      data-drop-overlay
      style={{
        position: 'absolute',
        inset: 0,
        zIndex: 40,
        pointerEvents: 'none',
        border: '3px dashed #007AFF',
        borderRadius: 12,
        background: 'rgba(0,122,255,0.08)',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 12,
        color: '#007AFF',
        fontSize: 20,
        fontWeight: 600,
      }}
    >
      <Upload size={56} aria-hidden="true" />
      Drop files to share with Tarni
    </div>
  );
}
