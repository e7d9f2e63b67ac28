import { readStored, writeStored } from '../../../../lib/stored-record';

/** The kinds of card the desktop may show at start-up, in the order they are stored. */
export const CARD_KINDS = Object.freeze([
  'email',
  'calendar',
  'news',
  'weather',
  'offers',
  'map',
  'team',
] as const);

export type CardKind = (typeof CARD_KINDS)[number];

export const CARD_LABELS: Readonly<Record<CardKind, string>> = Object.freeze({
  email: 'Email (Gmail)',
  calendar: 'Calendar & Events',
  news: 'Top News',
  weather: 'Local Weather',
  offers: 'Shopping Offers',
  map: 'Map & Location',
  team: 'Team Activity',
});

/** Where the choice is kept in the page's local storage. */
export const CARDS_CONFIG_KEY = 'telepath_cards_config';

const isList = (value: unknown): value is unknown[] => Array.isArray(value);

/** The enabled kinds: those the stored list names, or all when nothing readable is stored. */
export function readEnabledCards(): ReadonlySet<CardKind> {
  const stored = readStored(CARDS_CONFIG_KEY, isList);
  if (!stored) return new Set(CARD_KINDS);
  return new Set(CARD_KINDS.filter((kind) => stored.includes(kind)));
}

/** Stores the enabled kinds in their order; false when storage refused. */
export function storeEnabledCards(enabled: ReadonlySet<CardKind>): boolean {
  return writeStored(
    CARDS_CONFIG_KEY,
    CARD_KINDS.filter((kind) => enabled.has(kind)),
  );
}
