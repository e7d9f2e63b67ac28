import { describe, expect, it } from 'vitest';
import { defaultChain, type ChainStep, type StepChain } from '../model';
import {
  MAX_TOOL_MATCHES,
  addDetail,
  argRows,
  argsFromRows,
  editedGraph,
  intervalFromText,
  keepUnchangedSteps,
  moveStep,
  pushUndo,
  readSpecialisedAgents,
  readTools,
  setScheduleMode,
  testRunError,
  toolMatches,
  validationError,
} from './steps-logic';

const step = (id: string, type: string, data: Record<string, unknown> = {}): ChainStep => ({
  id,
  type,
  data,
});
const chain = (...steps: ChainStep[]): StepChain => ({ ...defaultChain(), steps });

describe('validation', () => {
  it.each<[string, ChainStep[], string | null]>([
    [
      'an agent without agent',
      [step('1', 'agent')],
      'One of your agent steps has no agent selected.',
    ],
    [
      'a tool without tool',
      [step('1', 'action', { action: ' ' })],
      'One of your tool steps has no tool selected.',
    ],
    [
      'a condition without text',
      [step('1', 'if')],
      'Your “Only continue if” step needs a condition.',
    ],
    [
      'the first failing step decides',
      [step('1', 'agent', { agent_id: 'a' }), step('2', 'if'), step('3', 'action')],
      'Your “Only continue if” step needs a condition.',
    ],
    ['filled steps', [step('1', 'agent', { agent_id: 'a' }), step('2', 'human')], null],
  ])('%s', (_, steps, text) => {
    expect(validationError(chain(...steps))).toBe(text);
  });

  it('blocks a test run of a trigger alone, while Save is allowed', () => {
    expect(testRunError(chain())).toBe('Add a step first.');
    expect(validationError(chain())).toBeNull();
  });
});

describe('step operations', () => {
  it('moves a step by swapping it, never the first up or the last down', () => {
    const steps = [step('a', 'human'), step('b', 'human'), step('c', 'human')];
    expect(moveStep(steps, 0, -1)).toBe(steps);
    expect(moveStep(steps, 2, 1)).toBe(steps);
    expect(moveStep(steps, 1, -1).map((s) => s.id)).toEqual(['b', 'a', 'c']);
    expect(moveStep(steps, 1, 1).map((s) => s.id)).toEqual(['a', 'c', 'b']);
  });

  it('switches a schedule between daily and interval, keeping or setting their values', () => {
    expect(setScheduleMode({ trigger_type: 'schedule', interval_minutes: 15 }, 'daily')).toEqual({
      trigger_type: 'schedule',
      daily_time: '09:00',
    });
    expect(setScheduleMode({ daily_time: '07:30', interval_minutes: 5 }, 'daily')).toEqual({
      daily_time: '07:30',
    });
    expect(setScheduleMode({ daily_time: '07:30' }, 'interval')).toEqual({ interval_minutes: 60 });
    expect(setScheduleMode({ interval_minutes: 15 }, 'interval')).toEqual({ interval_minutes: 15 });
    expect([
      intervalFromText('abc'),
      intervalFromText(''),
      intervalFromText('0'),
      intervalFromText('45'),
    ]).toEqual([60, 60, 1, 45]);
  });

  it('refuses "+ Add detail" while an argument has an empty name, and renames in place', () => {
    const rows = argRows({ args: { to: 'me', n: 3 } });
    expect(rows).toEqual([
      ['to', 'me'],
      ['n', '3'],
    ]);
    const added = addDetail(rows);
    expect(added).toHaveLength(3);
    expect(addDetail(added ?? [])).toBeNull();
    expect(
      Object.keys(
        argsFromRows([
          ['from', 'me'],
          ['n', '3'],
        ]),
      ),
    ).toEqual(['from', 'n']);
  });

  it('shows at most 30 tool matches, found in the tool or its agent in any case', () => {
    const tools = Array.from({ length: 40 }, (_, i) => ({ plugin: 'Mailer', tool: `SEND_${i}` }));
    expect(toolMatches(tools, 'send')).toHaveLength(MAX_TOOL_MATCHES);
    expect(toolMatches(tools, 'mAiLeR')).toHaveLength(MAX_TOOL_MATCHES);
    expect(toolMatches(tools, 'send_39 mail')).toEqual([{ plugin: 'Mailer', tool: 'SEND_39' }]);
    expect(toolMatches(tools, 'telegram')).toEqual([]);
  });

  it('keeps earlier (name, chain) pairs for Undo, the latest last', () => {
    let stack = pushUndo([], { name: 'A', chain: chain() });
    stack = pushUndo(stack, { name: 'B', chain: chain(step('x', 'human')) });
    expect(stack.at(-1)?.name).toBe('B');
    expect(stack.at(-1)?.chain.steps[0]?.id).toBe('x');
  });
});

describe('bad replies', () => {
  it('skip agents without a text id, tools that are not texts and a tools that is no list', () => {
    expect(
      readSpecialisedAgents({ agents: [{ id: 'a', name: 'Ann' }, { id: 3 }, 'x', { id: 'b' }] }),
    ).toEqual([
      { id: 'a', name: 'Ann' },
      { id: 'b', name: 'b' },
    ]);
    expect(readSpecialisedAgents({ agents: 'none' })).toEqual([]);
    expect(
      readTools({
        agents: [
          { name: 'Mail', tools: ['SEND', 4, null] },
          { name: 'Chat', tools: 'POST' },
          { tools: ['X'] },
          { name: 'Files', tools: ['READ'] },
        ],
      }),
    ).toEqual([
      { plugin: 'Mail', tool: 'SEND' },
      { plugin: 'Files', tool: 'READ' },
    ]);
    expect(readTools(null)).toEqual([]);
  });

  it('read a Copilot reply whose graph is no object as one without graph', () => {
    expect(editedGraph({ graph: [1] })).toBeNull();
    expect(editedGraph({ graph: 'x' })).toBeNull();
    expect(editedGraph(null)).toBeNull();
    expect(editedGraph({ graph: { name: 'N', nodes: [] } })?.name).toBe('N');
  });
});

describe('keepUnchangedSteps', () => {
  it('keeps the objects of unchanged steps and takes the changed ones, in the new order', () => {
    const a = step('a', 'human', { prompt: 'A?' });
    const b = step('b', 'agent', { task: 'b' });
    const c = step('c', 'set', {});
    const current: StepChain = { ...defaultChain(), steps: [a, b, c] };
    const next: StepChain = {
      ...defaultChain(),
      steps: [
        step('c', 'set', {}),
        step('b', 'agent', { task: 'changed' }),
        step('a', 'human', { prompt: 'A?' }),
        step('d', 'set', {}),
      ],
    };
    const kept = keepUnchangedSteps(current, next);
    expect(kept.steps[0]).toBe(c);
    expect(kept.steps[1]).toBe(next.steps[1]);
    expect(kept.steps[2]).toBe(a);
    expect(kept.steps[3]).toBe(next.steps[3]);
    expect(kept.triggerData).toBe(current.triggerData);
    // A step whose type changed under the same id is the new one.
    const retyped = keepUnchangedSteps(current, {
      ...current,
      steps: [step('a', 'agent', { prompt: 'A?' })],
    });
    expect(retyped.steps[0]).not.toBe(a);
    expect(retyped.steps[0]?.type).toBe('agent');
  });
});
