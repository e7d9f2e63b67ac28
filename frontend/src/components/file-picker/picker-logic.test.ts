import { describe, expect, it } from 'vitest';
import {
  clickFile,
  emptySelection,
  parentPath,
  sizeText,
  visibleEntries,
  type FileEntry,
} from './picker-logic';

const file = (name: string, size?: number): FileEntry => ({
  name,
  path: `/d/${name}`,
  is_dir: false,
  ...(size !== undefined && { size }),
});
const folder = (name: string): FileEntry => ({ name, path: `/d/${name}`, is_dir: true });

describe('the file picker list', () => {
  it('shows folders first, each group by name ignoring case, filtered by name', () => {
    const items = [file('b.txt'), folder('zeta'), file('A.md'), folder('Alpha'), file('c.pdf')];
    expect(visibleEntries(items, '').map((e) => e.name)).toEqual([
      'Alpha',
      'zeta',
      'A.md',
      'b.txt',
      'c.pdf',
    ]);
    expect(visibleEntries(items, '  A ').map((e) => e.name)).toEqual(['Alpha', 'zeta', 'A.md']);
  });

  const visible = [folder('sub'), file('a'), file('b'), file('c'), file('d')];
  const p = (...names: string[]) => names.map((n) => `/d/${n}`);
  const plain = { shift: false, toggle: false };
  const shift = { shift: true, toggle: false };
  const ctrl = { shift: false, toggle: true };
  const ctrlShift = { shift: true, toggle: true };

  it.each([
    ['Shift before any plain click acts as a plain click', [['c', shift]], p('c'), '/d/c'],
    [
      'a plain click picks one file',
      [
        ['a', plain],
        ['c', plain],
      ],
      p('c'),
      '/d/c',
    ],
    [
      'Shift takes the shown range from the anchor, either way',
      [
        ['d', plain],
        ['b', shift],
      ],
      p('b', 'c', 'd'),
      '/d/d',
    ],
    [
      'Ctrl toggles and moves the anchor',
      [
        ['a', plain],
        ['c', ctrl],
        ['a', ctrl],
      ],
      p('c'),
      '/d/a',
    ],
    [
      'Ctrl+Shift adds the range to what was picked',
      [
        ['a', plain],
        ['d', ctrl],
        ['b', ctrlShift],
      ],
      p('a', 'd', 'b', 'c'),
      '/d/d',
    ],
  ] as const)('%s', (_what, clicks, paths, anchor) => {
    let selection = emptySelection;
    for (const [name, keys] of clicks)
      selection = clickFile(selection, `/d/${name}`, visible, keys);
    expect(selection).toEqual({ paths, anchor });
  });

  it('acts on Shift as a plain click when the filter hides the anchor', () => {
    const picked = clickFile(emptySelection, '/d/a', visible, plain);
    const filtered = visibleEntries(visible, 'c');
    expect(clickFile(picked, '/d/c', filtered, shift)).toEqual({ paths: p('c'), anchor: '/d/c' });
  });

  it.each([
    [file('x', 1536), '1.5KB'],
    [file('x', 1048576), '1.0MB'],
    [file('x'), '0B'],
    [file('x', 1023), '1023B'],
    [file('x', 3 * 1024 ** 3), '3.0GB'],
    [folder('x'), null],
  ])('size of %j is %j', (entry, text) => {
    expect(sizeText(entry)).toBe(text);
  });

  it.each([
    ['/home/u/Documents/', '/home/u'],
    ['/home', '/'],
    ['/', '/'],
    ['', '/'],
  ])('the parent of %j is %j', (path, parent) => {
    expect(parentPath(path)).toBe(parent);
  });
});
