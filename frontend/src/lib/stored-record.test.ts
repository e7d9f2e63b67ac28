import { afterEach, describe, expect, it, vi } from 'vitest';
import { readStored, readStoredList, removeStored, writeStored } from './stored-record';

interface Note {
  id: string;
  pinned: boolean;
}
const isNote = (value: unknown): value is Note =>
  typeof value === 'object' &&
  value !== null &&
  typeof (value as Note).id === 'string' &&
  typeof (value as Note).pinned === 'boolean';

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('stored records', () => {
  it.each([
    ['nothing stored', null, undefined],
    ['text that is no JSON', '{"id":', undefined],
    ['a value of another shape', '{"id":3,"pinned":true}', undefined],
    ['a list where a record belongs', '[{"id":"a","pinned":true}]', undefined],
    ['the record', '{"id":"a","pinned":false}', { id: 'a', pinned: false }],
  ])('read %s as %j', (_what, stored, want) => {
    if (stored !== null) localStorage.setItem('k', stored);
    expect(readStored('k', isNote)).toEqual(want);
  });

  it('keeps the good entries of a list and drops the others', () => {
    localStorage.setItem(
      'k',
      '[{"id":"a","pinned":true},null,{"id":1},"x",{"id":"b","pinned":false}]',
    );
    expect(readStoredList('k', isNote).map((n) => n.id)).toEqual(['a', 'b']);
    localStorage.setItem('k', '{"id":"a","pinned":true}');
    expect(readStoredList('k', isNote)).toEqual([]);
  });

  it('writes, removes, and never throws when storage refuses', () => {
    expect(writeStored('k', { id: 'a', pinned: true })).toBe(true);
    expect(readStored('k', isNote)).toEqual({ id: 'a', pinned: true });
    removeStored('k');
    expect(readStored('k', isNote)).toBeUndefined();
    const refused = () => {
      throw new DOMException('quota', 'QuotaExceededError');
    };
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(refused);
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(refused);
    vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(refused);
    expect(writeStored('k', 1)).toBe(false);
    expect(readStored('k', isNote)).toBeUndefined();
    expect(readStoredList('k', isNote)).toEqual([]);
    expect(() => {
      removeStored('k');
    }).not.toThrow();
  });
});
