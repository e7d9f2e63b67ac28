import { useState } from 'react';
import { askedQuestions, formatAnswer, type QuestionCard } from './question-card';

export interface QuestionCardViewProps {
  card: QuestionCard;
  /** Takes input: a task runs, the card is unresolved and it is the conversation's last item. */
  active: boolean;
  resolved: boolean;
  answered: boolean;
  onAnswer: (text: string) => void;
}

/** The agent's questions: one is answered by a click, several by choosing and "Send". */
export function QuestionCardView({
  card,
  active,
  resolved,
  answered,
  onAnswer,
}: QuestionCardViewProps) {
  const questions = askedQuestions(card);
  const [answers, setAnswers] = useState<readonly string[]>(() => questions.map(() => ''));
  const single = questions.length === 1;
  const complete = answers.every((a) => a.trim() !== '');
  const send = () => {
    if (active && complete) onAnswer(formatAnswer(questions, answers));
  };
  const setAnswer = (index: number, text: string) => {
    setAnswers((now) => now.map((a, i) => (i === index ? text : a)));
  };

  return (
    <div
      data-testid="question-card"
      className="flex flex-col gap-2 rounded-md border border-indigo/30 bg-indigo/5 px-3 py-2 text-[13px] text-ink"
    >
      <p className="m-0 font-bold">{card.title}</p>
      {questions.map((q, index) => (
        <div key={index} className="flex flex-col gap-1">
          {q.question !== '' && <p className="m-0">{q.question}</p>}
          {q.options.length > 0 && (
            <div className="flex flex-wrap gap-1">
              {q.options.map((option) => (
                <button
                  key={option}
                  type="button"
                  disabled={!active}
                  aria-pressed={answers[index] === option}
                  onClick={() => {
                    if (single) onAnswer(option);
                    else setAnswer(index, option);
                  }}
                  className={`cursor-pointer rounded-full border px-2 py-0.5 text-[12px] disabled:cursor-default disabled:opacity-60 ${
                    answers[index] === option
                      ? 'border-indigo bg-indigo text-white'
                      : 'border-indigo/40 bg-white text-indigo'
                  }`}
                >
                  {option}
                </button>
              ))}
            </div>
          )}
          {q.freeText && (
            <input
              aria-label={q.question || 'Your answer'}
              placeholder="Type your answer…"
              disabled={!active}
              value={answers[index] ?? ''}
              onChange={(event) => {
                setAnswer(index, event.target.value);
              }}
              onKeyDown={(event) => {
                if (event.key === 'Enter') {
                  event.preventDefault();
                  send();
                }
              }}
              className="h-7 rounded-sm border border-black/15 bg-white px-2 text-[12px] outline-none disabled:opacity-60"
            />
          )}
        </div>
      ))}
      {resolved ? (
        <p className="m-0 text-[12px] text-black/50">
          {answered ? 'Answer sent.' : 'Answered below.'}
        </p>
      ) : (
        (!single || questions[0]?.freeText) && (
          <button
            type="button"
            disabled={!active || !complete}
            onClick={send}
            className="self-end cursor-pointer rounded-full border-none bg-indigo px-3 py-1 text-[12px] font-semibold text-white disabled:cursor-default disabled:opacity-40"
          >
            Send
          </button>
        )
      )}
    </div>
  );
}
