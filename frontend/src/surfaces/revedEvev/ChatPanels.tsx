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
    <div data-thinking className="flex items-center gap-2.5 text-[#666]">
      <motion.span
        animate={{ opacity: [0.3, 1, 0.3] }}
        transition={{ duration: 1.2, repeat: Infinity }}
        className="size-2.5 rounded-full bg-[#7C4DFF]"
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
      className="mx-auto flex w-full max-w-[800px] flex-1 flex-col items-center justify-center gap-6 p-6"
    >
      <div className="flex size-14 items-center justify-center rounded-[18px] bg-[linear-gradient(135deg,#7C4DFF,#E040FB)]">
        <Sparkles size={28} color="#fff" aria-hidden="true" />
      </div>
      <h1 className="m-0 text-center text-[32px] font-bold">
        <span className="block">Hi there,</span>
        <span className="block text-[#666]">Where should we start?</span>
      </h1>
      {props.composer}
      <div className="flex flex-wrap justify-center gap-2">
        {CHIPS.map((chip) => (
          <button
            key={chip.label}
            type="button"
            onClick={() => {
              if (chip.send !== undefined) props.send(chip.send);
              else props.fill(chip.fill ?? '');
            }}
            className="cursor-pointer rounded-full border border-[rgba(0,0,0,0.12)] bg-white px-4 py-2"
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
  if (status === 'pending') return <span className="inline-block w-4" />;
  return <Loader2 size={16} className="animate-spin" aria-label="running" />;
}

/** The side panel: the agent's plan and the files it wrote. */
export function ReasoningPanel(props: { plan: PlanStep[]; workingFiles: CreatedFile[] }) {
  return (
    <aside
      data-reasoning
      className="w-80 shrink-0 overflow-y-auto border-l border-[rgba(0,0,0,0.08)] bg-[rgba(250,250,252,0.9)] p-5"
    >
      <h2 className="mb-3 text-[16px] font-bold">AI Reasoning</h2>
      <ol className="flex list-none flex-col gap-2.5 p-0">
        {props.plan.map((step, i) => (
          <li key={`${String(i)}-${String(step.step)}`} className="flex gap-2">
            <StepIcon status={step.status} />
            <div>
              <div>{step.title}</div>
              {step.tool !== '' && <div className="text-[12px] text-[#666]">Tool: {step.tool}</div>}
            </div>
          </li>
        ))}
      </ol>
      <h3 className="mx-0 mt-4 mb-2 text-[14px] font-bold">Working Files</h3>
      <ul className="list-none p-0">
        {props.workingFiles.map((file, i) => (
          <li key={`${String(i)}-${file.path ?? ''}`} className="mb-1.5">
            <div className="font-semibold">{file.name}</div>
            <div className="text-[12px] break-all text-[#666]">{file.path}</div>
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
      className="absolute bottom-2 left-1/2 flex -translate-x-1/2 cursor-pointer items-center gap-1.5 rounded-full border border-[rgba(0,0,0,0.12)] bg-white px-3.5 py-1.5 shadow-[0_2px_10px_rgba(0,0,0,0.12)]"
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
      className="pointer-events-none absolute inset-0 z-40 flex flex-col items-center justify-center gap-3 rounded-md border-[3px] border-dashed border-blue bg-[rgba(0,122,255,0.08)] text-[20px] font-semibold text-blue"
    >
      <Upload size={56} aria-hidden="true" />
      Drop files to share with Tarni
    </div>
  );
}
