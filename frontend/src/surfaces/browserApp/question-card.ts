import { isPlainObject } from '../../lib/plain-object';

/** One question of a card: its options, and whether free text may answer it. */
export interface CardQuestion {
  question: string;
  options: readonly string[];
  freeText: boolean;
}

/** What the agent asks before or while browsing. */
export interface QuestionCard {
  title: string;
  questions: readonly CardQuestion[];
}

export const CARD_TITLE = 'Tarni needs details';

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/**
 * The card the agent sent, or null when it is no card (not an object, or
 * without a list of questions). Texts are taken as text only; a question
 * without text or options of other kinds keeps what is usable.
 */
export function parseCard(value: unknown): QuestionCard | null {
  if (!isPlainObject(value) || !Array.isArray(value.questions)) return null;
  const questions = value.questions.filter(isPlainObject).map((q) => ({
    question: text(q.question),
    options: Array.isArray(q.options) ? q.options.filter((o) => typeof o === 'string') : [],
    freeText: q.allow_free_text !== false,
  }));
  return { title: text(value.title) || CARD_TITLE, questions };
}

/** A card with no usable question still takes one free-text answer. */
export function askedQuestions(card: QuestionCard): readonly CardQuestion[] {
  return card.questions.length > 0
    ? card.questions
    : [{ question: '', options: [], freeText: true }];
}

/**
 * The answer sent for a card: the trimmed text for one question; for
 * several, "Q: …" and "A: …" lines per question, separated by blank lines.
 */
export function formatAnswer(
  questions: readonly CardQuestion[],
  answers: readonly string[],
): string {
  if (questions.length <= 1) return (answers[0] ?? '').trim();
  return questions.map((q, i) => `Q: ${q.question}\nA: ${(answers[i] ?? '').trim()}`).join('\n\n');
}

/** The task sent again once the user has answered the agent's first questions. */
export function clarifiedTask(task: string, answer: string): string {
  return `${task}\n\nCLARIFICATIONS:\n${answer}`;
}
