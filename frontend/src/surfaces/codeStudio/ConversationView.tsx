import { RotateCcw, Sparkles } from 'lucide-react';
import { memo, useLayoutEffect, useRef } from 'react';
import { MarkdownView } from '../../components/markdown/LazyMarkdownView';
import type { ChatEntry } from './chat-entries';
import { PlanCard } from './PlanCard';
import { QuestionCard } from './QuestionCard';

export interface ConversationViewProps {
  entries: readonly ChatEntry[];
  running: boolean;
  onAnswer: (index: number, send: string, show: string) => void;
  onUndo: (index: number) => void;
  onSuggest: (text: string) => void;
}

// A view scrolled to within this of its end follows new entries.
const FOLLOW_WITHIN_PX = 60;

export const SUGGESTIONS = [
  'Create a Next.js landing page for my startup',
  'Build a Python CLI tool with tests',
  'Fix the build errors in this project',
];

function EmptyConversation({ onSuggest }: { onSuggest: (text: string) => void }) {
  return (
    <div className="flex flex-col items-center gap-2 px-4 py-8 text-center">
      <span className="flex h-[42px] w-[42px] items-center justify-center rounded-[12px] bg-[rgba(124,92,255,0.12)] text-[#9b8cff]">
        <Sparkles size={20} />
      </span>
      <div className="font-semibold">Build with Tarni</div>
      <div className="text-[12px] text-black/55">
        Describe what you want — Tarni plans the work,
        <br />
        writes the code, and verifies it builds.
      </div>
      {SUGGESTIONS.map((text) => (
        <button
          key={text}
          type="button"
          className="w-full rounded-[10px] border border-black/10 px-3 py-1.5 text-left text-[12px] hover:bg-black/5"
          onClick={() => {
            onSuggest(text);
          }}
        >
          {text}
        </button>
      ))}
    </div>
  );
}

interface EntryProps {
  entry: ChatEntry;
  index: number;
  running: boolean;
  /** A question that is the conversation's newest entry: only it may take an answer. */
  last: boolean;
  onAnswer: (index: number, send: string, show: string) => void;
  onUndo: (index: number) => void;
}

/**
 * One entry. An entry that has not changed is not drawn again when others arrive, so a long
 * conversation costs only its new entries.
 */
const Entry = memo(function Entry({ entry, index, running, last, onAnswer, onUndo }: EntryProps) {
  switch (entry.kind) {
    case 'user':
      return (
        <div className="group flex items-start justify-end gap-1" data-testid="user-entry">
          {entry.checkpoint !== undefined && (
            <button
              type="button"
              title="Undo changes up to this point"
              disabled={running}
              className={`mt-1 rounded-sm p-0.5 hover:bg-black/10 ${running ? 'opacity-25' : 'opacity-0 group-hover:opacity-100'}`}
              onClick={() => {
                onUndo(index);
              }}
            >
              <RotateCcw size={12} />
            </button>
          )}
          <div className="max-w-[85%] rounded-[12px] bg-[rgba(78,160,255,0.28)] px-3 py-2 whitespace-pre-wrap">
            {entry.text}
          </div>
        </div>
      );
    case 'assistant':
      return (
        <div
          data-testid="assistant-entry"
          className="max-w-[92%] rounded-[12px] bg-[rgba(0,0,0,0.07)] px-3 py-2"
        >
          <MarkdownView data={entry.text} compact />
        </div>
      );
    case 'error':
      return (
        <div
          data-testid="copilot-error"
          className="max-w-[92%] rounded-[12px] bg-[rgba(255,59,48,0.16)] px-3 py-2 whitespace-pre-wrap text-[#ff9b95]"
        >
          {entry.text}
        </div>
      );
    case 'plan':
      return <PlanCard plan={entry.plan} />;
    case 'question':
      return (
        <QuestionCard
          card={entry.card}
          interactive={running && entry.resolved !== true && last}
          onAnswer={(send, show) => {
            onAnswer(index, send, show);
          }}
        />
      );
  }
});

/**
 * The conversation, following its newest entry unless the user has scrolled up. A run adds
 * work-strip lines far more often than entries, so the view draws again only when its own
 * inputs change: a long conversation is not drawn anew for every line.
 */
export const ConversationView = memo(function ConversationView({
  entries,
  running,
  onAnswer,
  onUndo,
  onSuggest,
}: ConversationViewProps) {
  const box = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  useLayoutEffect(() => {
    if (following.current && box.current) box.current.scrollTop = box.current.scrollHeight;
  }, [entries, running]);
  return (
    <div
      ref={box}
      data-testid="conversation"
      className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto px-3 py-2 text-[13px]"
      onScroll={(event) => {
        const el = event.currentTarget;
        following.current = el.scrollHeight - el.scrollTop - el.clientHeight <= FOLLOW_WITHIN_PX;
      }}
    >
      {entries.length === 0 && <EmptyConversation onSuggest={onSuggest} />}
      {entries.map((entry, index) => (
        <Entry
          key={index}
          entry={entry}
          index={index}
          running={running}
          last={entry.kind === 'question' && index === entries.length - 1}
          onAnswer={onAnswer}
          onUndo={onUndo}
        />
      ))}
    </div>
  );
});
