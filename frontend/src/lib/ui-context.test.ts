import { beforeEach, describe, expect, it } from 'vitest';
import { buildUiContext, clearUiContext, setUiContext } from './ui-context';

beforeEach(() => {
  clearUiContext();
});

const line = (ch: string, n: number) => ch.repeat(n);

describe('UI-context registry', () => {
  it.each<[string, [string, string | null | undefined][], string | undefined]>([
    ['nothing registered gives nothing', [], undefined],
    ['a line is trimmed', [['fileExplorer', '  File Explorer at /tmp  ']], 'File Explorer at /tmp'],
    ['a 300-character line keeps its first 220', [['x', line('a', 300)]], line('a', 220)],
    [
      'a line of blanks removes the key',
      [
        ['x', 'seen'],
        ['x', '   '],
      ],
      undefined,
    ],
    [
      'no line removes the key',
      [
        ['x', 'seen'],
        ['y', 'kept'],
        ['x', null],
      ],
      'kept',
    ],
    [
      'priority keys come first, whatever the registration order',
      [
        ['agentMap', 'Maps app is open'],
        ['codeStudio', 'Code Studio: project p (/p)'],
      ],
      'Code Studio: project p (/p) | Maps app is open',
    ],
    [
      'priority keys follow the priority order',
      [
        ['openSurfaces', 'Also open: settings'],
        ['filePreview', 'Previewing file: /a'],
        ['fileExplorer', 'File Explorer at /'],
      ],
      'Previewing file: /a | File Explorer at / | Also open: settings',
    ],
    [
      'a non-priority key removed and set again goes behind the others',
      [
        ['a', 'A'],
        ['b', 'B'],
        ['a', null],
        ['a', 'A2'],
      ],
      'B | A2',
    ],
    [
      'a non-priority key set again keeps its place',
      [
        ['a', 'A'],
        ['b', 'B'],
        ['a', 'A2'],
      ],
      'A2 | B',
    ],
    [
      'five lines of 220 (1,112 characters) are cut at 900 and end with "…"',
      ['a', 'b', 'c', 'd', 'e'].map((k) => [k, line(k, 220)]),
      `${['a', 'b', 'c', 'd'].map((k) => line(k, 220)).join(' | ')} | ${line('e', 8)}…`,
    ],
  ])('%s', (_name, registrations, expected) => {
    for (const [key, text] of registrations) {
      setUiContext(key, text);
    }

    expect(buildUiContext()).toBe(expected);
  });

  it('never cuts a surrogate pair in half, in a line or in the joined text', () => {
    // 219 letters and an emoji: the 220th code unit is the emoji's first half.
    setUiContext('a', `${line('x', 219)}😀tail`);
    expect(buildUiContext()).toBe(line('x', 219));

    clearUiContext();
    setUiContext('a', line('a', 220));
    setUiContext('b', line('b', 220));
    setUiContext('c', line('c', 220));
    setUiContext('d', line('d', 220));
    // 892 code units come before the last line: its 7 letters end at 898 and the
    // emoji takes 899 and 900, across the cut at 900.
    setUiContext('e', `${line('e', 7)}😀${line('e', 10)}`);
    const cut = buildUiContext() ?? '';
    expect(cut).toBe(
      `${['a', 'b', 'c', 'd'].map((k) => line(k, 220)).join(' | ')} | ${line('e', 7)}…`,
    );
  });
});
