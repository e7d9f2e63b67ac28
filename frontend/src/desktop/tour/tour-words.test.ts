import { describe, expect, it } from 'vitest';
import { isCatchUpRequest } from './catch-up-request';
import { kindOf, narrationOf, positionPrefix, type TourCard } from './tour-cards';
import { parseTourCommand } from './tour-commands';

describe('isCatchUpRequest', () => {
  it.each([
    ['Hey Tarni, can you catch me up on my day please.', true],
    ['run the catchup', true],
    ['show me my cards!', true],
    ['  Brief me  ', true],
    ['catch up with friends', false],
    ['please tell me the news', false],
  ])('%j → %s', (utterance, expected) => {
    expect(isCatchUpRequest(utterance)).toBe(expected);
  });
});

const card = (kind: TourCard['kind']): TourCard => ({
  widgetId: kind,
  comp: {},
  kind,
  spokenName: `${kind} card`,
  narration: '',
});

describe('parseTourCommand', () => {
  const two = [card('news'), card('email')];
  const three = [card('news'), card('email'), card('email')];
  it.each([
    ['skip it', two, 0, { kind: 'next' }],
    ['Go back!', two, 0, { kind: 'previous' }],
    ['keep going', two, 1, { kind: 'resume' }],
    ['open the third one', two, 0, null],
    ['open the third one', three, 0, { kind: 'open', index: 2 }],
    ['show me the email', three, 0, { kind: 'open', index: 1 }],
    ['tell me more', two, 1, { kind: 'open', index: 1 }],
    ['open number 2', two, 0, { kind: 'open', index: 1 }],
    ['open number 3', two, 0, null],
    ['read the last card please', three, 0, { kind: 'open', index: 2 }],
    ['expand the 2nd', three, 0, { kind: 'open', index: 1 }],
    ['view the last', two, 0, { kind: 'open', index: 1 }],
    ["that's all", two, 0, { kind: 'stop' }],
    ['thats all', two, 0, { kind: 'stop' }],
    ['that all', two, 0, null],
    ['Stop the tour.', two, 0, { kind: 'stop' }],
    ['open the weather', two, 0, null],
    ['what is the time', two, 0, null],
    ['', two, 0, null],
  ])('%j', (utterance, cards, current, expected) => {
    expect(parseTourCommand(utterance, cards, current)).toEqual(expected);
  });
});

const narrate = (comp: Record<string, unknown>) => narrationOf(comp, kindOf(comp).kind);

describe('narrations', () => {
  const thirty = Array.from({ length: 30 }, (_, i) => `w${String(i)}`).join(' ');
  it.each([
    [
      'an email with a pending summary reads the body',
      {
        type: 'telepath_card',
        layout: 'image_right',
        title: 'Lunch',
        subtitle: 'Ana',
        summary_pending: true,
        summary_body: 'Not yet.',
        body: '<p>Are you free <b>today</b>? More later.</p>',
      },
      'An email from Ana: Lunch. Are you free today ?',
    ],
    [
      'an email with a gist',
      { layout: 'image_right', title: 'Lunch', summary_body: ' She asks about lunch. ' },
      'An email: Lunch. The gist: She asks about lunch.',
    ],
    [
      'a long first sentence is cut to 26 words',
      { layout: 'image_right', title: 'T', body: `${thirty}. Next.` },
      `An email: T. ${thirty.split(' ').slice(0, 26).join(' ')}…`,
    ],
    [
      'a calendar of five events reads three',
      {
        layout: 'calendar',
        title: 'today',
        content: [1, 2, 3, 4, 5].map((n) => ({ text: `E${String(n)}`, time: `${String(n)}pm` })),
      },
      'Your calendar for today: 5 events — E1 at 1pm, then E2 at 2pm, then E3 at 3pm.',
    ],
    [
      'a calendar whose content is no list is clear',
      { layout: 'calendar', title: 'today', content: 'x' },
      'Your calendar for today is clear.',
    ],
    ['an unknown layout without a title', { layout: 'mystery' }, 'Another card on your desktop.'],
    ['a title that is not text', { title: 7, content: 'x' }, 'Another card on your desktop.'],
    [
      'weather',
      { type: 'weather', city: 'Oslo' },
      'Your local weather — the card has the live forecast.',
    ],
    [
      'a news card from a source',
      { layout: 'profile_cover', title: 'Rain', source: 'Daily' },
      'Top news from Daily: Rain.',
    ],
    [
      'a reminder with a place',
      { layout: 'map', title: 'Milk', subtitle: 'Corner shop. Open late\nsecond line' },
      'A reminder: Milk, at Corner shop..',
    ],
    [
      'a team update',
      { layout: 'profile_top', title: 'Review', subtitle: 'Looks good! Ship it.' },
      'A team update: Review Looks good!',
    ],
  ])('%s', (_name, comp, narration) => {
    expect(narrate(comp)).toBe(narration);
  });

  it('names kinds and positions', () => {
    expect(kindOf({ layout: 'offer' })).toEqual({ kind: 'offer', spokenName: 'deals card' });
    expect(kindOf({ layout: 'x' })).toEqual({ kind: 'card', spokenName: 'card' });
    expect([0, 1, 2].map((i) => positionPrefix(i, 3))).toEqual([
      'First up. ',
      'Next. ',
      'And last. ',
    ]);
    expect(positionPrefix(0, 1)).toBe('First up. ');
  });
});
