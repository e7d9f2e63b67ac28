import { describe, expect, it, vi } from 'vitest';
import { relativeTime } from '../../lib/relative-time';
import { ClipboardStore, HISTORY_LIMIT } from './clipboard-store';

function storeAt(start = 1_000) {
  let now = start;
  const write = vi.fn(() => Promise.resolve());
  const store = new ClipboardStore(() => (now += 1), write);
  return { store, write };
}
const texts = (store: ClipboardStore) => store.history.map((entry) => entry.text);

describe('ClipboardStore', () => {
  it('skips blanks and a repeat of the newest; the same text after another is added again', () => {
    const { store } = storeAt();
    const changes = vi.fn();
    store.subscribe(changes);
    for (const text of ['a', '', '  \n\t', 'a', 'b', 'a']) store.add(text);
    expect(texts(store)).toEqual(['a', 'b', 'a']);
    expect(changes).toHaveBeenCalledTimes(3);
  });

  it('keeps the newest 50: the 51st drops the oldest', () => {
    const { store } = storeAt();
    for (let n = 1; n <= HISTORY_LIMIT + 1; n += 1) store.add(`t${String(n)}`);
    expect(store.history).toHaveLength(50);
    expect([store.history[0]?.text, store.history.at(-1)?.text]).toEqual(['t51', 't2']);
  });

  it('copies back through the clipboard, also when the write fails', async () => {
    const { store, write } = storeAt();
    store.add('old');
    store.add('new');
    await store.copyToClipboard('old');
    write.mockRejectedValueOnce(new Error('refused'));
    await store.copyToClipboard('other');
    expect(write.mock.calls).toEqual([['old'], ['other']]);
    expect(texts(store)).toEqual(['other', 'old', 'new', 'old']);
  });

  it('removes by position and clears', () => {
    const { store } = storeAt();
    for (const text of ['a', 'b', 'c']) store.add(text);
    store.removeEntry(1);
    store.removeEntry(7);
    expect(texts(store)).toEqual(['c', 'a']);
    store.clearHistory();
    expect(store.history).toEqual([]);
  });
});

describe('relativeTime', () => {
  const now = 10_000_000_000;
  it.each([
    [0, 'Just now'],
    [59_999, 'Just now'],
    [90_000, '1m ago'],
    [3_599_000, '59m ago'],
    [3_600_000, '1h ago'],
    [86_399_000, '23h ago'],
    [2 * 86_400_000, '2d ago'],
    [-5_000, 'Just now'],
  ])('%i ms ago reads %s', (ago, text) => {
    expect(relativeTime(now - ago, now)).toBe(text);
  });
});
