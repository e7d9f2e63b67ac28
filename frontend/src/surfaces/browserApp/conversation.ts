import type { QuestionCard } from './question-card';

// The side panel's conversation: what the user asked, what Tarni answered,
// and what went wrong on the way.

export type StageStatus = 'pending' | 'running' | 'done' | 'failed';

export interface PlanStage {
  title: string;
  status: StageStatus;
}

export type ConversationItem =
  | { kind: 'user'; text: string }
  | { kind: 'answer'; text: string }
  | { kind: 'error'; text: string }
  | { kind: 'plan'; title: string; stages: readonly PlanStage[] }
  | {
      kind: 'question';
      /** Names the card, so an answer reaches the question it was given to. */
      id: number;
      card: QuestionCard;
      resolved: boolean;
      /** Answered from this card (rather than resolved with nothing). */
      answered: boolean;
    };

/** How many items the panel keeps: a long session drops its oldest. */
export const CONVERSATION_LIMIT = 500;

/** The conversation with `item` appended, cut to its newest CONVERSATION_LIMIT items. */
export function withItem(
  items: readonly ConversationItem[],
  item: ConversationItem,
): readonly ConversationItem[] {
  const next = [...items, item];
  return next.length > CONVERSATION_LIMIT ? next.slice(-CONVERSATION_LIMIT) : next;
}

/** The conversation with the latest plan's stages replaced (its title kept). */
export function withStages(
  items: readonly ConversationItem[],
  stages: readonly PlanStage[],
): readonly ConversationItem[] {
  const at = items.findLastIndex((item) => item.kind === 'plan');
  if (at < 0) return items;
  return items.map((item, i) => (i === at && item.kind === 'plan' ? { ...item, stages } : item));
}

/** The conversation with question `id` resolved, answered here or not. */
export function withResolved(
  items: readonly ConversationItem[],
  id: number,
  answered: boolean,
): readonly ConversationItem[] {
  return items.map((item) =>
    item.kind === 'question' && item.id === id ? { ...item, resolved: true, answered } : item,
  );
}
