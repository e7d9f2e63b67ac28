import { beforeEach, describe, expect, it } from 'vitest';
import {
  BOOKMARKS_KEY,
  contextLine,
  filterEntries,
  HISTORY_KEY,
  HISTORY_LIMIT,
  hostName,
  newBrowserLabel,
  readEntries,
  recordHistory,
  stepZoom,
  toggledBookmark,
  withVisit,
  zoomPercent,
  type PageEntry,
} from './browser-model';

// A plain Map stands in for the page's storage under node.
const stored = new Map<string, string>();
Object.assign(globalThis, {
  localStorage: {
    getItem: (key: string) => stored.get(key) ?? null,
    setItem: (key: string, value: string) => stored.set(key, value),
    removeItem: (key: string) => stored.delete(key),
  },
});

beforeEach(() => {
  stored.clear();
});

describe('zoom steps', () => {
  it.each([
    [1, 1, 1.1, '110%'],
    [0.5, -1, 0.5, '50%'],
    [3, 1, 3, '300%'],
    // 1.375 lies halfway between 1.25 and 1.5: the smaller step is taken.
    [1.375, 1, 1.5, '150%'],
    [1.375, -1, 1.1, '110%'],
    [0.67, -1, 0.5, '50%'],
    [1.3, -1, 1.1, '110%'],
  ] as const)('from %f one step %i gives %f (%s)', (from, direction, to, shown) => {
    expect(stepZoom(from, direction)).toBe(to);
    expect(zoomPercent(stepZoom(from, direction))).toBe(shown);
  });

  it('shows a whole percentage', () => {
    expect(zoomPercent(0.67)).toBe('67%');
    expect(zoomPercent(1)).toBe('100%');
  });
});

describe('history', () => {
  it('never records an empty or "about:" address', () => {
    recordHistory('', 'x', 1);
    recordHistory('about:blank', 'x', 2);
    expect(stored.has(HISTORY_KEY)).toBe(false);
  });

  it('keeps one entry for a repeat, refreshing its time and keeping its title', () => {
    recordHistory('https://a.test/', 'A', 1);
    recordHistory('https://a.test/', '', 2);
    expect(readEntries(HISTORY_KEY)).toEqual([{ url: 'https://a.test/', title: 'A', ts: 2 }]);
    recordHistory('https://a.test/', 'A2', 3);
    recordHistory('https://b.test/', '', 4);
    expect(readEntries(HISTORY_KEY)).toEqual([
      { url: 'https://b.test/', title: 'https://b.test/', ts: 4 },
      { url: 'https://a.test/', title: 'A2', ts: 3 },
    ]);
  });

  it('lets the 301st visit push out the oldest', () => {
    let history: readonly PageEntry[] = [];
    for (let i = 0; i <= HISTORY_LIMIT; i++)
      history = withVisit(history, `https://p${String(i)}.test/`, '', i);
    expect(history).toHaveLength(HISTORY_LIMIT);
    expect(history[0]?.url).toBe('https://p300.test/');
    expect(history.at(-1)?.url).toBe('https://p1.test/');
  });

  it.each([
    ['not JSON', '{oops'],
    ['an object', '{"url":"https://a.test/"}'],
    ['a number', '7'],
  ])('reads %s as empty', (_what, text) => {
    stored.set(HISTORY_KEY, text);
    expect(readEntries(HISTORY_KEY)).toEqual([]);
  });

  it('drops entries without a text url and mends the rest', () => {
    stored.set(
      HISTORY_KEY,
      JSON.stringify([{ url: 5 }, null, 'x', { url: 'https://a.test/', title: 3 }]),
    );
    expect(readEntries(HISTORY_KEY)).toEqual([{ url: 'https://a.test/', title: '', ts: 0 }]);
  });
});

describe('bookmarks and lists', () => {
  it('the star adds a bookmark titled by the host, and removes every copy the second time', () => {
    const once = toggledBookmark([], 'https://www.example.test/a', '', 10);
    expect(once).toEqual([{ url: 'https://www.example.test/a', title: 'example.test', ts: 10 }]);
    const doubled = [...once, { url: 'https://www.example.test/a', title: 'x', ts: 2 }];
    expect(toggledBookmark(doubled, 'https://www.example.test/a', 'T', 11)).toEqual([]);
    expect(stored.has(BOOKMARKS_KEY)).toBe(false);
  });

  it('filters by title or address, ignoring case', () => {
    const rows = [
      { url: 'https://news.test/', title: 'Morning Paper', ts: 1 },
      { url: 'https://shop.test/CART', title: 'Basket', ts: 2 },
    ];
    expect(filterEntries(rows, 'paper').map((r) => r.ts)).toEqual([1]);
    expect(filterEntries(rows, 'cart').map((r) => r.ts)).toEqual([2]);
    expect(filterEntries(rows, '  ')).toBe(rows);
  });
});

describe('names', () => {
  it('makes labels of the view family', () => {
    for (let i = 0; i < 200; i++)
      expect(newBrowserLabel()).toMatch(/^tarni-browser-[0-9a-z]{1,7}$/);
    expect(newBrowserLabel(() => 0.5)).toBe('tarni-browser-i');
  });

  it.each([
    ['https://www.example.test/path', 'example.test'],
    ['http://wwwx.test/', 'wwwx.test'],
    ['not a url', 'not a url'],
  ])('the host of %s is %s', (url, host) => {
    expect(hostName(url)).toBe(host);
  });

  it('describes the active tab to the assistant', () => {
    const tab = { title: 'T', url: 'https://u.test/' };
    expect(contextLine(tab, 3)).toBe('Browser tab: "T" (https://u.test/) [3 tabs]');
    expect(contextLine(tab, 1)).toBe('Browser tab: "T" (https://u.test/)');
  });
});
