import { afterEach, describe, expect, it, vi } from 'vitest';
import { eventColour, milesBetween, weatherIcon } from './detail-values';
import { placesQuery, readPlaces } from './PlacesDetail';
import { TaskSaver } from './reminder-tasks';

const apiFetch = vi.hoisted(() => vi.fn());
vi.mock('../platform/api-fetch', () => ({ apiFetch }));
vi.mock('../platform/api-base', () => ({ baseUrl: 'http://agent' }));

describe('detail values', () => {
  it.each([
    [61, 'rain'],
    [75, 'snow'],
    [95, 'thunderstorm'],
    [0, 'sun'],
    [undefined, 'sun'],
    ['61', 'rain'],
    ['rain', 'sun'],
    [2, 'cloud'],
    [45, 'fog'],
    [81, 'rain'],
    [120, 'sun'],
  ])('weather code %j is %s', (code, icon) => {
    expect(weatherIcon(code)).toBe(icon);
  });

  it.each([
    ['0xFF4CAF50', '#4CAF50'],
    ['red', 'red'],
    ['#abc', '#abc'],
    ['rgb(1, 2, 3)', 'rgb(1, 2, 3)'],
    [undefined, '#ccc'],
    ['url(http://x/a.png)', '#ccc'],
    ['0xZZ', '#ccc'],
  ])('event colour %j is %s', (value, colour) => {
    expect(eventColour(value)).toBe(colour);
  });

  it('asks for cafés in the box around the point and measures each result', () => {
    const query = new URLSearchParams(placesQuery(40.7128, -74.006));
    expect(Object.fromEntries(query)).toMatchObject({
      q: 'cafe',
      format: 'json',
      bounded: '1',
      limit: '8',
    });
    expect(query.get('viewbox')?.split(',').map(Number)).toEqual([
      expect.closeTo(-74.056, 9),
      expect.closeTo(40.7628, 9),
      expect.closeTo(-73.956, 9),
      expect.closeTo(40.6628, 9),
    ]);
    const from = { lat: 40.7128, lon: -74.006, name: 'x' };
    expect(
      readPlaces(
        [
          { place_id: 7, name: 'Near', lat: '40.7128', lon: '-73.99' },
          { name: 'No position' },
          { place_id: 9 },
          'junk',
        ],
        from,
      ),
    ).toEqual([
      { id: '7', name: 'Near', distance: milesBetween(40.7128, -74.006, 40.7128, -73.99) },
      { id: 'place-1', name: 'No position' },
    ]);
    expect(milesBetween(40.7128, -74.006, 40.7128, -73.99)).toBe('0.8 mi');
    expect(readPlaces({ not: 'a list' }, from)).toEqual([]);
  });
});

describe('TaskSaver', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('sends each list whole, in the order made, also when the first is slow or fails', async () => {
    const bodies: string[] = [];
    let release: () => void = vi.fn();
    apiFetch.mockImplementationOnce(
      (_url: string, init: RequestInit) =>
        new Promise((resolve) => {
          release = () => {
            bodies.push(init.body as string);
            resolve(new Response('{}'));
          };
        }),
    );
    apiFetch.mockImplementation((_url: string, init: RequestInit) => {
      bodies.push(init.body as string);
      return Promise.reject(new Error('agent gone'));
    });
    vi.spyOn(console, 'error').mockImplementation(vi.fn());
    const saver = new TaskSaver();
    const lists = [
      [{ id: '1', text: 'a', completed: false }],
      [{ id: '1', text: 'a', completed: true }],
      [],
    ];
    const saved = lists.map((list) => saver.save(list));
    await Promise.resolve();
    expect(apiFetch).toHaveBeenCalledTimes(1);
    release();
    await Promise.all(saved);
    expect(bodies.map((body): unknown => JSON.parse(body))).toEqual(
      lists.map((tasks) => ({ tasks })),
    );
    expect(
      apiFetch.mock.calls.map((call: unknown[]) => [call[0], (call[1] as RequestInit).method]),
    ).toEqual([
      ['http://agent/api/store/todos', 'POST'],
      ['http://agent/api/store/todos', 'POST'],
      ['http://agent/api/store/todos', 'POST'],
    ]);
  });
});
