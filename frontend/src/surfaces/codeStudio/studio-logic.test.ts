import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { cdLine } from './cd-line';
import { toChatEntries } from './chat-entries';
import { newFilePath, relativeToRoot, treeFromReply, withoutTab } from './file-model';
import { languageForPath } from './language-for-path';
import { localDate, projectRows, relativeTime } from './project-rows';

const NOW_MS = Date.UTC(2026, 5, 1, 12, 0, 0);
const NOW_S = NOW_MS / 1000;

describe('relativeTime', () => {
  it.each([
    [undefined, ''],
    [0, ''],
    [NOW_S - 30, 'just now'],
    [NOW_S - 89, 'just now'],
    [NOW_S - 150, '3m ago'],
    [NOW_S - 3 * 3600 - 1700, '3h ago'],
    [NOW_S - 2.6 * 86_400, '3d ago'],
    [NOW_S - 8 * 86_400, localDate(NOW_S - 8 * 86_400)],
  ])('%s seconds → %j', (ts, want) => {
    expect(relativeTime(ts, NOW_MS)).toBe(want);
  });
});

describe('projectRows', () => {
  it('orders by last_ts, else mtime, newest first, skipping what is no project', () => {
    const rows = projectRows([
      { path: '/p/old', name: 'old', mtime: 100 },
      {
        path: '/p/chat',
        name: 'chat',
        title: 'Build it',
        last_text: 'ok',
        last_ts: 300,
        mtime: 50,
      },
      'not a row',
      { name: 'no path', mtime: 999 },
      { path: '/p/new', name: 'new', mtime: 200 },
    ]);
    expect(rows.map((r) => r.path)).toEqual(['/p/chat', '/p/new', '/p/old']);
    expect(rows[0]).toMatchObject({ title: 'Build it', lastText: 'ok', lastTs: 300 });
    expect(projectRows({ path: '/x' })).toEqual([]);
  });
});

describe('languageForPath', () => {
  it.each([
    ['Dockerfile', 'dockerfile'],
    ['docker/DOCKERFILE', 'dockerfile'],
    ['a/b/dockerFile', 'dockerfile'],
    ['Makefile', 'plaintext'],
    ['README', 'plaintext'],
    ['src/index.d.ts', 'typescript'],
    ['go', 'go'],
    ['App.TSX', 'typescript'],
    ['style.scss', 'scss'],
    ['x.constructor', 'plaintext'],
    ['.env', 'ini'],
  ])('%s → %s', (path, want) => {
    expect(languageForPath(path)).toBe(want);
  });
});

describe('tabs and paths', () => {
  const tabs = ['a', 'b', 'c'].map((path) => ({ path, content: '', dirty: false }));

  it.each([
    ['b', 'b', 'c'],
    ['c', 'c', 'b'],
    ['a', 'c', 'c'],
  ])('closing %s with %s active leaves %s active', (closed, active, want) => {
    expect(withoutTab(tabs, active, closed).active).toBe(want);
  });

  it('leaves no active tab when the last one closes', () => {
    expect(withoutTab(tabs.slice(0, 1), 'a', 'a')).toEqual({ tabs: [], active: null });
  });

  it.each([
    ['/src/a.ts', 'src/a.ts'],
    ['  //src/b.ts ', 'src/b.ts'],
    ['   ', ''],
  ])('a new file typed %j is %j', (typed, want) => {
    expect(newFilePath(typed)).toBe(want);
  });

  it.each([
    ['/home/u/p/src/a.ts', 'src/a.ts'],
    ['/home/u/pp/a.ts', '/home/u/pp/a.ts'],
    ['src/a.ts', 'src/a.ts'],
  ])('%s inside /home/u/p is %s', (path, want) => {
    expect(relativeToRoot(path, '/home/u/p')).toBe(want);
  });

  it('skips tree nodes that are no object with a text path', () => {
    const tree = treeFromReply({
      name: 'p',
      path: '',
      dir: true,
      children: [null, { path: 7 }, { name: 'a.ts', path: 'a.ts' }, 'x'],
    });
    expect(tree?.children.map((c) => c.path)).toEqual(['a.ts']);
  });
});

describe('the terminal pane’s first line', () => {
  const base = mkdtempSync(join(tmpdir(), 'studio-root-'));
  afterAll(() => {
    rmSync(base, { recursive: true, force: true });
  });

  it('takes a shell to a folder of any characters and runs nothing in its name', () => {
    const root = join(base, 'a b"$x`y\'z\\');
    mkdirSync(root);
    const line = cdLine(root).replace(' && clear\n', ' && pwd');
    const out = execFileSync('sh', ['-c', line], {
      encoding: 'utf8',
      env: { PATH: '/usr/bin:/bin', x: 'X' },
    });
    expect(out).toBe(`${root}\n`);
    expect(cdLine(root).endsWith(' && clear\n')).toBe(true);
  });
});

describe('toChatEntries', () => {
  it('keeps the known kinds with their fields and drops the rest', () => {
    expect(
      toChatEntries([
        { kind: 'user', text: 'hi', checkpoint: 'c1' },
        { kind: 'assistant' },
        { kind: 'plan', tasks: 'x' },
        { kind: 'question', card: { id: 'q' } },
        { kind: 'question' },
        { kind: 'tool', text: 'x' },
        7,
      ]),
    ).toEqual([
      { kind: 'user', text: 'hi', checkpoint: 'c1' },
      { kind: 'assistant', text: '' },
      { kind: 'plan', plan: { title: '', tasks: [] } },
      { kind: 'question', card: { id: 'q' } },
    ]);
    expect(toChatEntries('x')).toEqual([]);
  });
});
