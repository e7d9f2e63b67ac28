import { isPlainObject } from '../../lib/plain-object';
import { cutText } from '../../lib/cut-text';
import type { QuestionCardData } from './chat-entries';

/** One question of a card. */
export interface CardQuestion {
  question: string;
  options: string[];
  /** Only an explicit false forbids a typed answer. */
  freeText: boolean;
}

// The shown reply carries at most this much of an approved or declined command.
const SHOWN_COMMAND_CHARS = 200;

export const APPROVE = '__approve__';
export const DENY = '__deny__';

/** The card's questions; a list of another type, or items that are no object, read as none. */
export function cardQuestions(card: QuestionCardData): CardQuestion[] {
  if (!Array.isArray(card.questions)) return [];
  return (card.questions as unknown[]).flatMap((item) => {
    if (!isPlainObject(item)) return [];
    const options = Array.isArray(item.options)
      ? (item.options as unknown[]).filter((o): o is string => typeof o === 'string')
      : [];
    return [
      {
        question: typeof item.question === 'string' ? item.question : '',
        options,
        freeText: item.allow_free_text !== false,
      },
    ];
  });
}

/** One question with options and no typed answer: a click on an option answers it. */
export const isSingleChoice = (questions: readonly CardQuestion[]) =>
  questions.length === 1 &&
  (questions[0]?.options.length ?? 0) > 0 &&
  questions[0]?.freeText === false;

/** Every question has an answer that is not blank (and there is at least one question). */
export const isComplete = (questions: readonly CardQuestion[], answers: readonly string[]) =>
  questions.length > 0 && questions.every((_, i) => (answers[i] ?? '').trim() !== '');

/** The text the agent reads: "Q: …" and "A: …" per question, blocks one empty line apart. */
export const composeAnswers = (questions: readonly CardQuestion[], answers: readonly string[]) =>
  questions.map((q, i) => `Q: ${q.question}\nA: ${(answers[i] ?? '').trim()}`).join('\n\n');

/** The reply shown for an approved or declined command. */
export function approvalReply(approved: boolean, command: string): string {
  const shown = cutText(command, SHOWN_COMMAND_CHARS);
  return `${approved ? '✓ Approved: ' : '✗ Declined: '}\`${shown}\``;
}
