import { beforeEach, describe, expect, it } from 'vitest';
import { claimMapIntents, showMapIntent } from '../../desktop/answer-events';
import { desktopStore } from '../../desktop/desktop-store';
import { setSurfaceOpen } from '../../desktop/surfaces';
import { intentQueue, type Intent } from './map-intents';
import { contextLine, fetchRoute, lookupPlace, panOffset, placeFromAnswer } from './map-logic';

describe('the context line', () => {
  it.each([
    ['', 40.7484, -73.9857, 11, 'Maps app is open — center 40.748,-73.986, zoom 11.0'],
    [
      'Paris',
      48.8566,
      2.3522,
      12.4,
      'Maps app is open — showing Paris; center 48.857,2.352, zoom 12.4',
    ],
  ])('label %j', (label, lat, lng, zoom, line) => {
    expect(contextLine(label, lat, lng, zoom)).toBe(line);
  });
});

describe('reading a geocoder answer', () => {
  const paris = { lon: '2.35', lat: '48.85', boundingbox: ['48.8', '48.9', '2.2', '2.4'] };
  it.each([
    ['not an array', { lon: '1', lat: '2' }, null],
    ['empty', [], null],
    ['a non-numeric centre', [{ lon: 'east', lat: '48.85' }], null],
    ['a blank centre', [{ lon: '', lat: '48.85' }], null],
    [
      'a full box',
      [paris],
      {
        center: [2.35, 48.85],
        box: [
          [2.2, 48.8],
          [2.4, 48.9],
        ],
      },
    ],
    [
      'a box with one non-numeric edge',
      [{ ...paris, boundingbox: ['48.8', 'x', '2.2', '2.4'] }],
      { center: [2.35, 48.85] },
    ],
    [
      'a box of three edges',
      [{ ...paris, boundingbox: ['48.8', '48.9', '2.2'] }],
      { center: [2.35, 48.85] },
    ],
  ])('%s', (_, answer, place) => {
    expect(placeFromAnswer(answer)).toEqual(place);
  });

  it('asks with the query, and counts an error status or a broken answer as not found', async () => {
    const asked: string[] = [];
    const answers = [
      new Response('[]', { status: 500 }),
      new Response('not json'),
      new Response(JSON.stringify([{ lon: '1', lat: '2' }])),
    ];
    const fetchFn = (url: string) => {
      asked.push(url);
      return Promise.resolve(answers.shift() ?? new Response('[]'));
    };
    expect(await lookupPlace(fetchFn, 'http://geo', 'Café & Co')).toBeNull();
    expect(await lookupPlace(fetchFn, 'http://geo', 'x')).toBeNull();
    expect(await lookupPlace(fetchFn, 'http://geo', 'x')).toEqual({ center: [1, 2] });
    expect(asked[0]).toBe('http://geo/search?format=jsonv2&limit=1&q=Caf%C3%A9%20%26%20Co');
  });

  it('tells a route without coordinates from a failed request', async () => {
    const answer = (body: string) => () => Promise.resolve(new Response(body));
    expect(await fetchRoute(answer('{"routes":[]}'), 'http://r', [1, 2], [3, 4])).toEqual({
      kind: 'none',
    });
    expect(await fetchRoute(answer('{"code":"NoRoute"}'), 'http://r', [1, 2], [3, 4])).toEqual({
      kind: 'none',
    });
    expect(await fetchRoute(answer('<html>'), 'http://r', [1, 2], [3, 4])).toEqual({
      kind: 'failed',
    });
    const line = '{"routes":[{"geometry":{"coordinates":[[1,2],[3,4]]}}]}';
    expect(await fetchRoute(answer(line), 'http://r', [1, 2], [3, 4])).toEqual({
      kind: 'route',
      coordinates: [
        [1, 2],
        [3, 4],
      ],
    });
  });
});

describe('pan', () => {
  it.each([
    ['east', undefined, [500, 0]],
    ['west', 0.25, [-250, 0]],
    ['south', null, [0, 300]],
    ['north', 1, [0, -600]],
    ['up', 0.5, null],
    ['east', 'half', null],
    ['east', Number.NaN, null],
  ])('%s by %j on 1000 × 600', (dir, fraction, offset) => {
    expect(panOffset(dir, fraction, 1000, 600)).toEqual(offset);
  });
});

describe('the intent queue', () => {
  it('runs the opening intents first, then those kept while loading, in arrival order', () => {
    const ran: unknown[] = [];
    const queue = intentQueue((intent) => ran.push(intent.action));
    queue.offer({ action: 'zoom' });
    queue.offer({ action: 'pan' });
    expect(ran).toEqual([]);
    queue.ready([{ action: 'show' }]);
    expect(ran).toEqual(['show', 'zoom', 'pan']);
    queue.offer({ action: 'search' });
    queue.close();
    queue.offer({ action: 'route' });
    expect(ran).toEqual(['show', 'zoom', 'pan', 'search']);
  });
});

describe('intents before the maps app is mounted', () => {
  beforeEach(() => {
    setSurfaceOpen('agentMap', false);
  });

  it('keeps every one in order while the app loads; the app then hears the rest itself', () => {
    const first: Intent = { action: 'show' };
    const second: Intent = { action: 'zoom', steps: -2 };
    showMapIntent(first);
    showMapIntent(second);
    expect(desktopStore.get().mapsEarlier).toEqual([first, second]);
    expect(desktopStore.get().mapsIntent).toBe(second);
    const release = claimMapIntents();
    showMapIntent({ action: 'pan', dir: 'east' });
    expect(desktopStore.get().mapsEarlier).toEqual([]);
    release();
    // Closed and opened again by a new intent: only that one opens it.
    setSurfaceOpen('agentMap', false);
    showMapIntent(first);
    expect(desktopStore.get().mapsEarlier).toEqual([first]);
  });
});
