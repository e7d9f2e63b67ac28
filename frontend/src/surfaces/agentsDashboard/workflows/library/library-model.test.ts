import { describe, expect, it } from 'vitest';
import {
  cardChips,
  durationText,
  keepUnchanged,
  readLibrary,
  readRecurring,
  readRuns,
  stepsText,
  type LibraryEntry,
} from './library-model';

const entry = (graph: Record<string, unknown>): LibraryEntry => {
  const [read] = readLibrary({ graphs: [{ id: 'g', name: 'G', ...graph }] });
  if (!read) throw new Error('the entry was skipped');
  return read;
};

describe('the library lists', () => {
  it.each([
    [{}, 0],
    [{ graphs: 'none' }, 0],
    [{ graphs: { id: 'g' } }, 0],
    [{ graphs: [null, 3, 'g', [], { name: 'no id' }, { id: 7 }, { id: '' }] }, 0],
    [{ graphs: [{ id: 'a' }, { id: 'a', name: 'again' }, { id: 'b' }] }, 2],
  ])('reads %j as %i graphs, throwing nothing', (body, count) => {
    expect(readLibrary(body)).toHaveLength(count);
  });

  it('reads a graph of wrong-typed members as one with nothing in them', () => {
    const read = entry({
      name: 5,
      node_count: '4',
      schedule: { kind: 'interval', interval_minutes: '30' },
      trigger_types: 'manual',
      agents: [1, 'Ann', null],
      personas: {},
      preview: {
        nodes: [{ id: 'n', type: 3, position: { x: 'left', y: 4 } }, { type: 'agent' }, 'x'],
        edges: [{ source: 'n' }, { source: 'n', target: 'm' }, 9],
      },
    });
    expect(read).toEqual({
      id: 'g',
      name: '',
      nodeCount: null,
      schedule: null,
      triggerTypes: [],
      agents: ['Ann'],
      personas: [],
      preview: {
        nodes: [{ id: 'n', type: '', x: null, y: null }],
        edges: [{ source: 'n', target: 'm' }],
      },
    });
    expect(stepsText(read)).toBe('0 steps');
  });

  it.each([
    [1, '0 steps'],
    [0, '0 steps'],
    [4, '3 steps'],
  ])('counts %i nodes as "%s" (the trigger is no step)', (nodes, text) => {
    expect(stepsText(entry({ node_count: nodes }))).toBe(text);
  });

  it.each([
    [
      { schedule: { kind: 'daily', daily_time: '09:00' }, trigger_types: ['schedule'] },
      ['Daily at 09:00'],
    ],
    [{ schedule: { kind: 'interval', interval_minutes: 30 } }, ['Every 30m']],
    [{ schedule: null, trigger_types: ['manual', '', 'webhook'] }, ['Run manually', 'webhook']],
    [{ schedule: { kind: 'daily' }, trigger_types: ['manual'] }, ['Run manually']],
    [
      { trigger_types: [], agents: ['a', 'b', 'c', 'd'], personas: ['p', 'q', 'r'] },
      ['a', 'b', 'c', 'p', 'q'],
    ],
  ])('gives %j the chips %j', (graph, chips) => {
    expect(cardChips(entry(graph))).toEqual(chips);
  });

  it('reads runs and recurring work, skipping what has no id', () => {
    const runs = readRuns({
      active: [
        { id: 'r1', name: 'Brief', status: 'running', steps: { a: 'completed', b: 'nope', c: 4 } },
        { name: 'no id' },
        { id: 'r2', steps: ['completed'] },
      ],
      history: [{ workflow_id: 'r0', success: 'yes', duration_ms: '12' }, 3],
    });
    expect(runs.active.map((run) => [run.id, run.name, [...run.steps]])).toEqual([
      ['r1', 'Brief', [['a', 'completed']]],
      ['r2', null, []],
    ]);
    expect(runs.history).toEqual([
      { workflowId: 'r0', name: null, success: null, durationMs: null },
    ]);
    expect(readRuns({ active: {}, history: 'x' })).toEqual({ active: [], history: [] });
    expect(
      readRecurring({
        schedules: [
          { schedule_id: 's1', interval_minutes: 15 },
          { id: 's2' },
          { interval_minutes: 5 },
        ],
      }),
    ).toEqual([
      { id: 's1', intervalMinutes: 15 },
      { id: 's2', intervalMinutes: null },
    ]);
    expect([durationText(1250), durationText(0), durationText(null)]).toEqual([
      '1.3s',
      '0.0s',
      null,
    ]);
  });

  it('keeps the old object of each entry that did not change', () => {
    const body = (name: string) => ({
      graphs: [
        {
          id: 'a',
          name: 'A',
          preview: { nodes: [{ id: 'n', type: 'agent', position: { x: 1, y: 2 } }] },
        },
        { id: 'b', name },
      ],
    });
    const first = readLibrary(body('B'));
    expect(keepUnchanged(first, readLibrary(body('B')))).toBe(first);
    const second = keepUnchanged(first, readLibrary(body('B2')));
    expect(second).not.toBe(first);
    expect(second[0]).toBe(first[0]);
    expect(second[1]).not.toBe(first[1]);
    expect(keepUnchanged(first, readLibrary({ graphs: [] }))).toEqual([]);
  });
});
