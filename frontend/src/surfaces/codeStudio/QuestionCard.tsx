import { Check, CircleHelp, Send, ShieldAlert } from 'lucide-react';
import { useState } from 'react';
import type { QuestionCardData } from './chat-entries';
import {
  APPROVE,
  approvalReply,
  cardQuestions,
  composeAnswers,
  DENY,
  isComplete,
  isSingleChoice,
} from './card-answers';

export interface QuestionCardProps {
  card: QuestionCardData;
  /** True only while a run is active, the entry is unresolved and it is the last entry. */
  interactive: boolean;
  /** Sends `send` to the agent; `show` becomes the user's reply once the agent takes it. */
  onAnswer: (send: string, show: string) => void;
}

const sendLook =
  'flex items-center gap-1.5 rounded-[10px] bg-linear-135 from-[#4ea0ff] to-[#7c5cff] px-3 py-1 text-[12.5px] font-semibold text-white';

function CommandApproval({
  card,
  active,
  sent,
  answer,
}: {
  card: QuestionCardData;
  active: boolean;
  sent: boolean;
  answer: (send: string, show: string) => void;
}) {
  const command = typeof card.command === 'string' ? card.command : '';
  const title =
    typeof card.title === 'string' && card.title !== '' ? card.title : 'Approve this command?';
  return (
    <div
      data-testid="question-card"
      className={`rounded-[12px] border border-[rgba(255,190,90,0.35)] bg-[rgba(255,190,90,0.06)] px-3 py-2 ${active ? '' : 'opacity-60'}`}
    >
      <div className="mb-1.5 flex items-center gap-2 text-[#ffd699]">
        <ShieldAlert size={14} className="text-[#ffbe5a]" />
        <span className="font-semibold">{title}</span>
      </div>
      <pre className="rounded-[8px] bg-black/60 px-2 py-1.5 font-mono text-[11.5px] break-all whitespace-pre-wrap text-[#ffd699] select-text">
        {command}
      </pre>
      {typeof card.reason === 'string' && card.reason !== '' && (
        <div className="mt-1 text-[11.5px] text-black/50">{card.reason}</div>
      )}
      <div className="mt-2 flex justify-end gap-2 text-[12.5px]">
        {active ? (
          <>
            <button
              type="button"
              className="rounded-[10px] border border-black/15 px-3 py-1"
              onClick={() => {
                answer(DENY, approvalReply(false, command));
              }}
            >
              Deny
            </button>
            <button
              type="button"
              className="flex items-center gap-1 rounded-[10px] bg-[#b97e2a] px-3 py-1 text-white"
              onClick={() => {
                answer(APPROVE, approvalReply(true, command));
              }}
            >
              <Check size={13} /> Allow &amp; run
            </button>
          </>
        ) : (
          <span className="text-black/50">{sent ? 'Response sent.' : 'Resolved.'}</span>
        )}
      </div>
    </div>
  );
}

/** A question of the assistant during a run: choices, typed answers, or a command to approve. */
export function QuestionCard({ card, interactive, onAnswer }: QuestionCardProps) {
  const [sent, setSent] = useState(false);
  const questions = cardQuestions(card);
  const [answers, setAnswers] = useState<string[]>(() => questions.map(() => ''));
  const active = interactive && !sent;
  const answer = (send: string, show: string) => {
    if (!active) return;
    setSent(true);
    onAnswer(send, show);
  };
  if (card.kind === 'command_approval')
    return <CommandApproval card={card} active={active} sent={sent} answer={answer} />;

  const single = isSingleChoice(questions);
  const complete = isComplete(questions, answers);
  const submit = () => {
    if (complete) {
      const composed = composeAnswers(questions, answers);
      answer(composed, composed);
    }
  };
  const setAnswer = (index: number, value: string) => {
    setAnswers((current) => current.map((a, i) => (i === index ? value : a)));
  };
  const title =
    typeof card.title === 'string' && card.title !== '' ? card.title : 'Tarni needs details';
  return (
    <div
      data-testid="question-card"
      className={`rounded-[12px] border border-[rgba(124,92,255,0.3)] bg-[rgba(124,92,255,0.08)] px-3 py-2 ${active ? '' : 'opacity-60'}`}
    >
      <div className="mb-1.5 flex items-center gap-2">
        <CircleHelp size={14} className="text-[#9b8cff]" />
        <span className="font-semibold">{title}</span>
      </div>
      {questions.map((q, index) => (
        <div key={index} className="mb-2">
          <div className="mb-1 whitespace-pre-wrap">{q.question}</div>
          {q.options.length > 0 && (
            <div className="mb-1 flex flex-wrap gap-1.5">
              {q.options.map((option) => {
                const chosen = answers[index] === option;
                return (
                  <button
                    key={option}
                    type="button"
                    disabled={!active}
                    aria-pressed={chosen}
                    className={`flex items-center gap-1 rounded-full border px-2.5 py-0.5 text-[12px] ${
                      chosen ? 'border-[#9b8cff] bg-[rgba(124,92,255,0.3)]' : 'border-black/15'
                    }`}
                    onClick={() => {
                      if (single) {
                        answer(`Q: ${q.question}\nA: ${option}`, option);
                        return;
                      }
                      setAnswer(index, option);
                    }}
                  >
                    {chosen && <Check size={11} />}
                    {option}
                  </button>
                );
              })}
            </div>
          )}
          {q.freeText && (
            <input
              disabled={!active}
              placeholder="Type your answer…"
              value={q.options.includes(answers[index] ?? '') ? '' : (answers[index] ?? '')}
              className="w-full rounded-[8px] border border-black/15 bg-white/70 px-2 py-1 text-[12.5px] outline-none"
              onChange={(event) => {
                setAnswer(index, event.target.value);
              }}
              onKeyDown={(event) => {
                if (event.key === 'Enter') submit();
              }}
            />
          )}
        </div>
      ))}
      {(!single || !active) && (
        <div className="flex justify-end">
          {active ? (
            <button
              type="button"
              className={`${sendLook} ${complete ? '' : 'opacity-40'}`}
              onClick={submit}
            >
              <Send size={12} /> Send answers
            </button>
          ) : (
            <span className="text-[12.5px] text-black/50">
              {sent ? 'Answers sent.' : 'Answered below.'}
            </span>
          )}
        </div>
      )}
    </div>
  );
}
