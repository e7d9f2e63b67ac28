import { describe, expect, it } from 'vitest';
import {
  childPath,
  clickSelect,
  contextLine,
  formatSize,
  iconOf,
  readItems,
  resolveTypedPath,
  sortItems,
  statusText,
  typeLabel,
  type FileItem,
  type Selection,
} from './explorer-model';

const file = (name: string, size = 0, modified = 0): FileItem => ({
  name,
  path: `/d/${name}`,
  is_dir: false,
  size,
  modified,
});
const folder = (name: string): FileItem => ({ ...file(name), is_dir: true });

describe('sortItems', () => {
  const listing = [
    file('b.txt', 30, 3),
    folder('Zeta'),
    file('a.md', 10, 5),
    folder('alpha'),
    file('C.txt', 20, 1),
    file('same1.txt', 10, 5),
  ];
  const names = (field: Parameters<typeof sortItems>[1], direction: 'asc' | 'desc') =>
    sortItems(listing, field, direction).map((item) => item.name);

  it.each([
    ['name', 'asc', ['alpha', 'Zeta', 'a.md', 'b.txt', 'C.txt', 'same1.txt']],
    ['name', 'desc', ['Zeta', 'alpha', 'same1.txt', 'C.txt', 'b.txt', 'a.md']],
    // Equal sizes (a.md, same1.txt) and the folders' equal 0 keep the listing's order, both ways.
    ['size', 'asc', ['Zeta', 'alpha', 'a.md', 'same1.txt', 'C.txt', 'b.txt']],
    ['size', 'desc', ['Zeta', 'alpha', 'b.txt', 'C.txt', 'a.md', 'same1.txt']],
    ['type', 'asc', ['Zeta', 'alpha', 'a.md', 'b.txt', 'C.txt', 'same1.txt']],
    ['modified', 'asc', ['Zeta', 'alpha', 'C.txt', 'b.txt', 'a.md', 'same1.txt']],
  ] as const)('by %s %s: folders first, ties in listing order', (field, direction, expected) => {
    expect(names(field, direction)).toEqual(expected);
  });
});

describe('clickSelect', () => {
  const ordered = ['/d/A', '/d/b', '/d/c', '/d/d', '/d/e'];
  const none: Selection = { paths: new Set(), anchor: null };
  const click = (from: Selection, path: string, range = false, toggle = false) =>
    clickSelect(from, path, ordered, { range, toggle });

  it('selects the sorted range from a fixed anchor, both directions', () => {
    const anchored = click(none, '/d/b');
    const forward = click(anchored, '/d/d', true);
    expect([...forward.paths]).toEqual(['/d/b', '/d/c', '/d/d']);
    expect(forward.anchor).toBe('/d/b');
    // A later Shift-click extends from the same anchor, not from the last click.
    const back = click(forward, '/d/A', true);
    expect([...back.paths]).toEqual(['/d/A', '/d/b']);
    expect(back.anchor).toBe('/d/b');
  });

  it('toggles, and a range without a usable anchor acts as a plain click', () => {
    const two = click(click(none, '/d/A'), '/d/c', false, true);
    expect([...two.paths]).toEqual(['/d/A', '/d/c']);
    expect([...click(two, '/d/A', false, true).paths]).toEqual(['/d/c']);
    const stale = click({ paths: new Set(), anchor: '/gone' }, '/d/c', true);
    expect(stale).toEqual({ paths: new Set(['/d/c']), anchor: '/d/c' });
  });
});

describe('formats', () => {
  it.each([
    [512, '512B'],
    [1536, '1.5KB'],
    [1024 ** 2, '1.0MB'],
    [2 * 1024 ** 3, '2.0GB'],
  ])('size %d reads %s', (bytes, text) => {
    expect(formatSize(bytes)).toBe(text);
  });

  it.each([
    [file('a.tar.gz'), 'GZ', 'archive'],
    [folder('Music'), 'Folder', 'folder'],
    [file('README'), 'File', 'file'],
    [file('photo.JPG'), 'JPG', 'image'],
    [file('main.ts'), 'TS', 'code'],
    [file('constructor'), 'File', 'file'],
  ])('%o: type %s, icon %s', (item, type, icon) => {
    expect(typeLabel(item)).toBe(type);
    expect(iconOf(item).kind).toBe(icon);
  });

  it('counts items and the size of the selected ones', () => {
    const items = [file('a', 512), file('b', 1024), file('c', 99)];
    expect(statusText(items.slice(0, 1), new Set(), null)).toBe('1 items');
    expect(statusText(items, new Set(['/d/a', '/d/b']), null)).toBe('3 items · 2 selected (1.5KB)');
    expect(statusText(items, new Set(), 3)).toBe('Found 3 matches');
  });

  it('names the first three selected in the context line', () => {
    expect(contextLine('/home/u', ['/home/u/a', '/home/u/b', '/x/c', '/x/d'])).toBe(
      'File Explorer at /home/u, selected: a, b, c',
    );
    expect(contextLine('/', [])).toBe('File Explorer at /');
  });
});

describe('readItems', () => {
  it('reads a non-list as empty and drops entries without text name and path', () => {
    expect(readItems('x')).toEqual([]);
    expect(readItems({ name: 'a' })).toEqual([]);
    expect(
      readItems([
        { name: 'ok', path: '/ok', is_dir: 'yes', size: 'big', modified: -4 },
        { name: 3, path: '/n' },
        { name: 'nopath' },
        null,
        'text',
      ]),
    ).toEqual([{ name: 'ok', path: '/ok', is_dir: false, size: 0, modified: 0 }]);
  });
});

describe('paths', () => {
  it.each([
    ['/home/u', 'x', '/home/u/x'],
    ['/home/u/', 'x', '/home/u/x'],
    ['/', 'x', '/x'],
    ['/home/u', '../x', null],
    ['/home/u', 'a/b', null],
    ['/home/u', 'a\\b', null],
    ['/home/u', '..', null],
    ['/home/u', '.', null],
    ['/home/u', '', null],
  ])('%s + %s is %s', (base, name, expected) => {
    expect(childPath(base, name)).toBe(expected);
  });

  it.each([
    ['~', '/home/u'],
    ['~/docs/../Music', '/home/u/Music'],
    ['..', '/home'],
    ['./a/./b', '/home/u/a/b'],
    ['/../../etc', '/etc'],
  ])('typed %s resolves to %s', (typed, expected) => {
    expect(resolveTypedPath(typed, '/home/u', '/home/u')).toBe(expected);
  });
});
