import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { normalizeSimSpec } from '../../simulation/normalize-sim-spec';
import { SOLAR_SYSTEM, TORUS_KNOT } from './presets';
import {
  LIBRARY_KEY,
  LIBRARY_LIMIT,
  patchedCopy,
  pointerOf,
  readLibrary,
  saveEntry,
  slugOf,
  valueAtPointer,
  withHistory,
  type History,
} from './studio-logic';
import { useStudio } from './use-studio';

afterEach(() => {
  localStorage.clear();
  vi.unstubAllGlobals();
});

/** Answers every request with `reply` as JSON, recording the bodies sent. */
function agentReplies(...replies: unknown[]) {
  const bodies: unknown[] = [];
  const queue = [...replies];
  vi.stubGlobal(
    'fetch',
    vi.fn((_url: string, init: RequestInit) => {
      bodies.push(JSON.parse(init.body as string));
      return Promise.resolve(new Response(JSON.stringify(queue.shift())));
    }),
  );
  return bodies;
}

const assistantTexts = (chat: readonly { role: string; text: string }[]) =>
  chat.filter((m) => m.role === 'assistant').map((m) => m.text);

describe('history', () => {
  it('keeps the last 50 descriptions for undo', () => {
    let history: History = { spec: normalizeSimSpec({ title: 's0' }), undo: [], redo: [] };
    for (let i = 1; i <= 51; i++) {
      history = withHistory(history, normalizeSimSpec({ title: `s${String(i)}` }));
    }
    expect(history.undo).toHaveLength(50);
    // s0 was dropped: the oldest kept is s1, the newest s50.
    expect(history.undo[0]?.title).toBe('s1');
    expect(history.undo.at(-1)?.title).toBe('s50');
  });
});

describe('names and paths', () => {
  it.each([
    ['My  Cool Sim', 'my_cool_sim'],
    ['Orbit\tTest\n2', 'orbit_test_2'],
    [undefined, 'simulation'],
  ])('slug of %j is %s', (title, slug) => {
    expect(slugOf(normalizeSimSpec({ title }))).toBe(slug);
  });

  it.each([
    ['systems[1].speed', '/systems/1/speed'],
    ['a..b.', '/a/b'],
    ['scene.a/b.c~d', '/scene/a~1b/c~0d'],
  ])('%s points at %s', (path, pointer) => {
    expect(pointerOf(path)).toBe(pointer);
  });

  it('reads bound values, and nothing through missing or inherited fields', () => {
    const spec = normalizeSimSpec(SOLAR_SYSTEM.spec);
    expect(valueAtPointer(spec, pointerOf('systems[2].speed'))).toBe(0.7);
    expect(valueAtPointer(spec, pointerOf('systems[9].speed'))).toBeUndefined();
    expect(valueAtPointer(spec, pointerOf('__proto__.x'))).toBeUndefined();
    expect(valueAtPointer(spec, pointerOf('constructor.name'))).toBeUndefined();
  });

  it('refuses patches through the prototype and leaves the description as it was', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const spec = normalizeSimSpec(TORUS_KNOT.spec);
    const before = JSON.stringify(spec);
    for (const path of ['/__proto__/x', '/constructor/prototype/x', '/missing/deeper/x']) {
      expect(patchedCopy(spec, [{ op: 'add', path, value: 1 }])).toBeUndefined();
    }
    expect(JSON.stringify(spec)).toBe(before);
    expect(({} as Record<string, unknown>).x).toBeUndefined();
  });
});

describe('library', () => {
  it('keeps the 30 newest, in the list and in storage', () => {
    let list = readLibrary();
    for (let i = 1; i <= LIBRARY_LIMIT + 1; i++) {
      list = saveEntry(list, normalizeSimSpec({ title: `sim ${String(i)}` }));
    }
    const names = (entries: { name: string }[]) => entries.map((e) => e.name);
    expect(list).toHaveLength(30);
    expect(list[0]?.name).toBe('sim 31');
    expect(names(list)).not.toContain('sim 1');
    const stored = JSON.parse(localStorage.getItem(LIBRARY_KEY) ?? '[]') as { name: string }[];
    expect(names(stored)).toEqual(names(list));
    expect(names(readLibrary())).toEqual(names(list));
  });

  it.each([['x'], ['{"a":1}'], ['[1, "two", null]']])('reads %s as empty', (stored) => {
    localStorage.setItem(LIBRARY_KEY, stored);
    expect(readLibrary()).toEqual([]);
  });
});

describe('agent replies', () => {
  it('shows a generated description with its warnings and meta line, with no undo', async () => {
    const bodies = agentReplies({
      ok: true,
      spec: { title: 'Three Balls', entities: [{}, {}, {}] },
      meta: { warnings: ['a', 'b'], entities: 3, elapsed_ms: 2340 },
    });
    const { result } = renderHook(() => useStudio());
    act(() => {
      result.current.apply({ title: 'earlier' });
    });
    await act(() => result.current.generate('  three balls ', 'auto', true));
    expect(bodies).toEqual([{ prompt: 'three balls', mode: 'auto', research: true }]);
    expect(result.current.spec.title).toBe('Three Balls');
    expect(result.current.canUndo).toBe(false);
    expect(result.current.chat).toHaveLength(1);
    expect(result.current.chat[0]?.text).toBe('Generated "Three Balls". Unresolved: a; b');
    expect(result.current.chat[0]?.meta).toBe('3 entities · 2.3s');
  });

  it.each([
    [{ ok: false }, 'Generation failed.'],
    [{ ok: false, error: 'no model' }, 'no model'],
    [{ ok: true }, 'Generation failed.'],
  ])('a compose reply %j shows %s', async (reply, text) => {
    agentReplies(reply);
    const { result } = renderHook(() => useStudio());
    await act(() => result.current.generate('x', '3d', null));
    expect(result.current.errorBar).toBe(text);
    expect(result.current.spec.title).toBe('Torus Knot');
  });

  it('applies a patch reply as one undo step, and a failing one not at all', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    agentReplies(
      {
        ok: true,
        patch: [
          { op: 'replace', path: '/title', value: 'Knot 2' },
          { op: 'add', path: '/scene/grid', value: true },
        ],
      },
      { ok: true, patch: [{ op: 'add', path: '/missing/x', value: 1 }] },
      { ok: true, patch: [{ op: 'add', path: '/__proto__/x', value: 1 }] },
    );
    const { result } = renderHook(() => useStudio());
    await act(() => result.current.edit('rename it'));
    expect(result.current.spec.title).toBe('Knot 2');
    expect(result.current.spec.scene.grid).toBe(true);
    expect(result.current.canUndo).toBe(true);
    const shown = result.current.spec;
    await act(() => result.current.edit('break it'));
    await act(() => result.current.edit('break it again'));
    expect(result.current.spec).toBe(shown);
    expect(assistantTexts(result.current.chat)).toEqual([
      'Applied 2 change(s).',
      "Couldn't apply that edit.",
      "Couldn't apply that edit.",
    ]);
    act(() => {
      result.current.undo();
    });
    expect(result.current.spec.title).toBe('Torus Knot');
    expect(result.current.canUndo).toBe(false);
  });

  it('treats a reply that is not JSON as an unreachable agent', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn(() => Promise.resolve(new Response('<b>oops</b>', { status: 502 }))),
    );
    const { result } = renderHook(() => useStudio());
    await act(() => result.current.edit('anything'));
    expect(assistantTexts(result.current.chat)[0]).toMatch(/^Agent unreachable: /);
    await act(() => result.current.generate('anything', '3d', null));
    expect(result.current.errorBar).toMatch(/^Could not reach the agent: /);
  });

  it('moves a slider without an undo step, and not through the prototype', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { result } = renderHook(() => useStudio());
    act(() => {
      result.current.apply(SOLAR_SYSTEM.spec);
    });
    const undoBefore = result.current.canUndo;
    act(() => {
      result.current.setParameter(pointerOf('systems[2].speed'), 2);
      result.current.setParameter('/__proto__/speed', 2);
    });
    expect(result.current.spec.systems[2]?.speed).toBe(2);
    expect(({} as Record<string, unknown>).speed).toBeUndefined();
    act(() => {
      result.current.undo();
    });
    expect(undoBefore).toBe(true);
    expect(result.current.spec.title).toBe('Torus Knot');
  });
});
