import { isPlainObject } from '../../lib/plain-object';

export type CardKind =
  'email' | 'news' | 'calendar' | 'weather' | 'offer' | 'errand' | 'team' | 'card';

/** One card of the tour: the widget that shows it and what is said about it. */
export interface TourCard {
  widgetId: string;
  comp: Record<string, unknown>;
  kind: CardKind;
  spokenName: string;
  narration: string;
}

const LAYOUT_KINDS: Readonly<Record<string, [CardKind, string]>> = {
  image_right: ['email', 'email card'],
  profile_cover: ['news', 'news card'],
  calendar: ['calendar', 'calendar card'],
  offer: ['offer', 'deals card'],
  map: ['errand', 'reminder card'],
  profile_top: ['team', 'team card'],
};

/** The card's kind and how it is named aloud. */
export function kindOf(comp: Record<string, unknown>): { kind: CardKind; spokenName: string } {
  if (comp.type === 'weather') return { kind: 'weather', spokenName: 'weather card' };
  const entry = typeof comp.layout === 'string' ? LAYOUT_KINDS[comp.layout] : undefined;
  return entry ? { kind: entry[0], spokenName: entry[1] } : { kind: 'card', spokenName: 'card' };
}

/** The longest first sentence read aloud, in words; a longer one is cut and marked "…". */
export const MAX_SENTENCE_WORDS = 26;

const textOf = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The first sentence of a text, tags removed, at most 26 words; empty for no text. */
export function firstSentence(value: unknown): string {
  if (typeof value !== 'string' || value.trim() === '') return '';
  const flat = value
    .replace(/<[^>]*>/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
  const end = /[.!?](?=\s)/.exec(flat);
  const sentence = end ? flat.slice(0, end.index + 1) : flat;
  const words = sentence.split(' ');
  return words.length > MAX_SENTENCE_WORDS
    ? `${words.slice(0, MAX_SENTENCE_WORDS).join(' ')}…`
    : sentence;
}

function gistOf(comp: Record<string, unknown>): string {
  if (comp.summary_pending === true) return '';
  const body = textOf(comp.summary_body).trim();
  return body !== '' && body !== 'Analysis failed.' ? body : '';
}

function calendarNarration(title: string, content: unknown): string {
  const events = Array.isArray(content) ? content : [];
  if (events.length === 0) return `Your calendar for ${title} is clear.`;
  const count = events.length === 1 ? 'one event' : `${String(events.length)} events`;
  const read = events.slice(0, 3).map((event) => {
    const e = isPlainObject(event) ? event : {};
    return `${textOf(e.text)} at ${textOf(e.time)}`;
  });
  return `Your calendar for ${title}: ${count} — ${read.join(', then ')}.`;
}

/** What is said about one card, without its position prefix. */
export function narrationOf(comp: Record<string, unknown>, kind: CardKind): string {
  const t = textOf(comp.title);
  const s = textOf(comp.subtitle);
  const g = gistOf(comp);
  switch (kind) {
    case 'email': {
      const head = `An email${s !== '' ? ` from ${s}` : ''}: ${t}.`;
      const more = g !== '' ? `The gist: ${g}` : firstSentence(comp.body);
      return more !== '' ? `${head} ${more}` : head;
    }
    case 'news': {
      const source = textOf(comp.source);
      const head = `Top news${source !== '' ? ` from ${source}` : ''}: ${t}.`;
      return g !== '' ? `${head} ${g}` : head;
    }
    case 'calendar':
      return calendarNarration(t, comp.content);
    case 'weather':
      return 'Your local weather — the card has the live forecast.';
    case 'offer': {
      const more = s !== '' ? `, ${firstSentence(s)}` : '';
      return `A deal for you: ${t}${more}.`;
    }
    case 'errand': {
      const place = firstSentence(s.split('\n')[0] ?? '');
      return `A reminder: ${t}${place !== '' ? `, at ${place}` : ''}.`;
    }
    case 'team': {
      const more = s !== '' ? ` ${firstSentence(s)}` : '';
      return `A team update: ${t}${more}`;
    }
    case 'card':
      return t !== '' ? `${t}.` : 'Another card on your desktop.';
  }
}

/** "First up. ", "Next. " or "And last. " for card `index` of `count`. */
export function positionPrefix(index: number, count: number): string {
  if (index === 0) return 'First up. ';
  return index === count - 1 ? 'And last. ' : 'Next. ';
}
