import type { CardKind, TourCard } from './tour-cards';

export type TourCommand =
  | { kind: 'stop' }
  | { kind: 'next' }
  | { kind: 'previous' }
  | { kind: 'resume' }
  | { kind: 'open'; index: number };

const normalise = (text: string) =>
  text
    .toLowerCase()
    .replace(/[^a-z0-9' ]/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();

const STOP =
  /^(?:(?:stop|end|cancel|finish) (?:the )?(?:tour|walkthrough|catch up|catchup)|(?:that's|thats) all|(?:i'm|im) done|skip the rest)$/;
const NEXT = new Set([
  'next',
  'skip',
  'next card',
  'next one',
  'skip it',
  'skip this',
  'skip this one',
  'skip that',
  'move on',
]);
const PREVIOUS = new Set([
  'previous',
  'previous card',
  'previous one',
  'go back',
  'back',
  'back up',
  'last card again',
]);
const RESUME = new Set([
  'continue',
  'resume',
  'keep going',
  'go on',
  'go ahead',
  'carry on',
  'continue the tour',
]);
// Tried in this order: the first that the text starts with is the verb.
const OPEN_VERBS = [
  'open',
  'show',
  'show me',
  'expand',
  'view',
  'read',
  'read me',
  'tell me more about',
  'tell me more',
  'more about',
  'whats in',
  "what's in",
];
const FILLER = new Set(['the', 'that', 'this', 'my', 'a', 'an', 'card', 'cards', 'one', 'please']);
const ORDINALS: Readonly<Record<string, number>> = {
  first: 1,
  one: 1,
  '1st': 1,
  second: 2,
  two: 2,
  '2nd': 2,
  third: 3,
  three: 3,
  '3rd': 3,
  fourth: 4,
  four: 4,
  '4th': 4,
  fifth: 5,
  five: 5,
  '5th': 5,
  sixth: 6,
  six: 6,
  '6th': 6,
  seventh: 7,
  seven: 7,
  '7th': 7,
};
const KIND_WORDS: Readonly<Record<string, CardKind>> = Object.fromEntries(
  (
    [
      ['email', ['email', 'mail', 'inbox', 'message']],
      ['news', ['news', 'article', 'story', 'headline', 'headlines']],
      ['calendar', ['calendar', 'schedule', 'meetings', 'events', 'agenda']],
      ['weather', ['weather', 'forecast']],
      ['offer', ['offer', 'offers', 'deal', 'deals', 'sale', 'shopping']],
      ['errand', ['map', 'errand', 'reminder', 'task']],
      ['team', ['team', 'design', 'feedback']],
    ] as const
  ).flatMap(([kind, words]) => words.map((word) => [word, kind])),
);

function openTarget(rest: string, cards: readonly TourCard[], current: number): TourCommand | null {
  const words = rest.split(' ').filter((word) => word !== '' && !FILLER.has(word));
  const target = words.join(' ');
  const exists = (n: number) => n >= 1 && n <= cards.length;
  if (target === '' || target === 'it' || target === 'current') {
    return { kind: 'open', index: current };
  }
  const number = /^(?:number )?(\d+)$/.exec(target);
  if (number) {
    const n = Number(number[1]);
    return exists(n) ? { kind: 'open', index: n - 1 } : null;
  }
  const ordinal = words.find((word) => word === 'last' || word in ORDINALS);
  if (ordinal !== undefined) {
    const n = ordinal === 'last' ? cards.length : (ORDINALS[ordinal] ?? 0);
    return exists(n) ? { kind: 'open', index: n - 1 } : null;
  }
  for (const word of words) {
    const kind = KIND_WORDS[word];
    const at = kind ? cards.findIndex((card) => card.kind === kind) : -1;
    if (at >= 0) return { kind: 'open', index: at };
  }
  return null;
}

/** What a spoken line asks of the running tour, or null when it is no tour command. */
export function parseTourCommand(
  utterance: string,
  cards: readonly TourCard[],
  current: number,
): TourCommand | null {
  const text = normalise(utterance);
  if (text === '') return null;
  if (STOP.test(text)) return { kind: 'stop' };
  if (NEXT.has(text)) return { kind: 'next' };
  if (PREVIOUS.has(text)) return { kind: 'previous' };
  if (RESUME.has(text)) return { kind: 'resume' };
  const verb = OPEN_VERBS.find((v) => text === v || text.startsWith(`${v} `));
  if (verb === undefined) return null;
  const rest = text.slice(verb.length).trimStart().replace(/^up /, '');
  return openTarget(rest, cards, current);
}
