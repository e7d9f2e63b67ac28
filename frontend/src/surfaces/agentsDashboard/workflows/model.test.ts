import { afterEach, describe, expect, it, vi } from 'vitest';
import { readGraph, firstDetailError, BadGraphError } from './graph-reply';
import {
  NodeCatalogue,
  PALETTE_TYPES,
  defaultChain,
  edgeColour,
  fromStepChain,
  newNodeId,
  newStepId,
  outputsOf,
  toStepChain,
  type WorkflowEdge,
  type WorkflowNode,
} from './model';
import { readRunEvent } from './run-events';

const node = (id: string, type: string, data: Record<string, unknown> = {}): WorkflowNode => ({
  id,
  type,
  position: { x: 0, y: 0 },
  data,
});
const edge = (source: string, target: string, sourceHandle?: string): WorkflowEdge => ({
  id: `${source}-${target}`,
  source,
  target,
  ...(sourceHandle ? { sourceHandle } : {}),
});

describe('the catalogue', () => {
  it('lists the eleven types in order and offers ten in the palette', () => {
    expect(NodeCatalogue.map((kind) => kind.type)).toEqual([
      'trigger',
      'action',
      'agent',
      'if',
      'switch',
      'loop',
      'merge',
      'human',
      'sub_workflow',
      'set',
      'noop',
    ]);
    expect(PALETTE_TYPES).not.toContain('noop');
    expect(PALETTE_TYPES).toHaveLength(10);
  });

  it('gives a switch one port per case, then default; a bad cases value only default', () => {
    expect(outputsOf('switch', { cases: ['a', 'b'] }).map((port) => port.id)).toEqual([
      'case:a',
      'case:b',
      'default',
    ]);
    expect(outputsOf('switch', { cases: 'a' }).map((port) => port.id)).toEqual(['default']);
    expect(outputsOf('nonsense', {})).toEqual([]);
  });
});

describe('toStepChain', () => {
  it.each<[string, WorkflowNode[], WorkflowEdge[]]>([
    [
      'a trigger continued from another port',
      [node('t', 'trigger'), node('a', 'agent')],
      [edge('t', 'a', 'error')],
    ],
    [
      'an if continued from "false"',
      [node('t', 'trigger'), node('i', 'if'), node('a', 'agent')],
      [edge('t', 'i'), edge('i', 'a', 'false')],
    ],
    [
      'a human continued from "rejected"',
      [node('t', 'trigger'), node('h', 'human'), node('a', 'agent')],
      [edge('t', 'h'), edge('h', 'a', 'rejected')],
    ],
    ['two unconnected nodes without trigger', [node('a', 'agent'), node('b', 'agent')], []],
    [
      'a cycle',
      [node('t', 'trigger'), node('a', 'agent'), node('b', 'agent')],
      [edge('t', 'a'), edge('a', 'b'), edge('b', 'a')],
    ],
    ['a switch', [node('t', 'trigger'), node('s', 'switch')], [edge('t', 's')]],
    ['two triggers', [node('t', 'trigger'), node('u', 'trigger')], []],
    [
      'a node continued twice',
      [node('t', 'trigger'), node('a', 'agent'), node('b', 'agent')],
      [edge('t', 'a'), edge('t', 'b')],
    ],
    ['a node the walk misses', [node('t', 'trigger'), node('a', 'agent')], []],
  ])('is not linear: %s', (_, nodes, edges) => {
    expect(toStepChain({ nodes, edges })).toBeNull();
  });

  it('gives the default chain for no nodes, also with nodes and edges missing', () => {
    expect(toStepChain({ nodes: [], edges: [] })).toEqual(defaultChain());
    expect(toStepChain({})).toEqual(defaultChain());
  });

  it('makes up a trigger for a lone agent entry, and back to a graph with that trigger', () => {
    const chain = toStepChain({ nodes: [node('a', 'agent', { instruction: 'x' })], edges: [] });
    expect(chain).toEqual({
      triggerData: defaultChain().triggerData,
      triggerId: 'trigger',
      steps: [{ id: 'a', type: 'agent', data: { instruction: 'x' } }],
    });
    if (!chain) return;
    const graph = fromStepChain('', 'N', chain);
    expect(graph.nodes.map((n) => [n.id, n.type])).toEqual([
      ['trigger', 'trigger'],
      ['a', 'agent'],
    ]);
    expect(graph.edges).toEqual([
      { id: 'e0', source: 'trigger', target: 'a', sourceHandle: 'main', targetHandle: 'in' },
    ]);
  });

  it("round-trips chain → graph → chain, continuing from each type's own port", () => {
    const chain = {
      triggerData: { label: 'When', trigger_type: 'webhook' },
      triggerId: 't1',
      steps: [
        { id: 's1', type: 'human', data: { prompt: 'Go?' } },
        { id: 's2', type: 'if', data: { condition: 'x' } },
        { id: 's3', type: 'action', data: { action: 'SEND', args: { to: 'me' } } },
      ],
    };
    const graph = fromStepChain('wfg_1', 'Flow', chain);
    expect(graph).toMatchObject({ version: 2, id: 'wfg_1', name: 'Flow' });
    expect(graph.edges.map((e) => e.sourceHandle)).toEqual(['main', 'approved', 'true']);
    expect(graph.nodes.map((n) => n.position)).toEqual([
      { x: 300, y: 80 },
      { x: 300, y: 230 },
      { x: 300, y: 380 },
      { x: 300, y: 530 },
    ]);
    const back = toStepChain(graph);
    expect(back).toEqual(chain);
    // Copies, not shared data.
    (graph.nodes[3]?.data.args as Record<string, unknown>).to = 'you';
    expect(chain.steps[2]?.data.args).toEqual({ to: 'me' });
  });
});

describe('ids', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('never repeats over 1,000 node ids in one millisecond, nor an id of the open graph', () => {
    vi.useFakeTimers({ now: 1_700_000_000_000 });
    const made = new Set(Array.from({ length: 1000 }, () => newNodeId('agent')));
    expect(made.size).toBe(1000);
    // A graph saved in an earlier run holds the next ids this run would make.
    const suffix = (1_700_000_000_000).toString(36).slice(-3);
    const loaded = new Set(
      Array.from({ length: 50 }, (_, i) => `agent_${(1001 + i).toString(36)}${suffix}`),
    );
    for (let i = 0; i < 1100; i += 1) {
      const id = newNodeId('agent', (taken) => loaded.has(taken) || made.has(taken));
      expect(loaded.has(id) || made.has(id)).toBe(false);
      made.add(id);
    }
    expect(newNodeId('if')).toMatch(/^if_[0-9a-z]+$/);
  });

  it('makes step ids of "s" and six base-36 characters, never a taken one', () => {
    // The first six draws spell a taken id.
    const random = vi.spyOn(Math, 'random').mockReturnValue(0.5);
    for (let i = 0; i < 6; i += 1) random.mockReturnValueOnce(0);
    const id = newStepId((taken) => taken === 's000000');
    expect(id).toMatch(/^s[0-9a-z]{6}$/);
    expect(id).not.toBe('s000000');
  });
});

describe('edgeColour', () => {
  it.each([
    [undefined, '#8E8E93'],
    ['false', '#8E8E93'],
    ['default', '#8E8E93'],
    ['error', '#FF3B30'],
    ['rejected', '#FF3B30'],
    ['true', '#34C759'],
    ['approved', '#34C759'],
    ['main', '#34C759'],
    ['loop', '#0A84FF'],
    ['done', '#AF52DE'],
    ['case:a', '#0A84FF'],
  ])('%s → %s', (port, colour) => {
    expect(edgeColour(port)).toBe(colour);
  });
});

describe('bad replies', () => {
  it('fail a graph that is no object, and read the rest of a broken one without throwing', () => {
    for (const reply of [null, 'x', [1], 3]) expect(() => readGraph(reply)).toThrow(BadGraphError);
    const graph = readGraph({
      id: 7,
      name: ['x'],
      nodes: [
        { id: 'a', type: 'agent', position: { x: 'left', y: 3 }, data: 'no' },
        { type: 'agent' },
        { id: 5, type: 'if' },
        { id: 'b', type: 'mystery', position: { x: 4, y: 5 } },
        { id: 'a', type: 'if' },
        'junk',
      ],
      edges: [
        { id: 'e1', source: 'a', target: 'b' },
        { id: 'e2', source: 'a', target: 'gone' },
        { source: 'b', target: 'a', sourceHandle: 7 },
        null,
      ],
    });
    expect(graph.nodes).toEqual([
      { id: 'a', type: 'agent', position: { x: 0, y: 0 }, data: {} },
      { id: 'b', type: 'mystery', position: { x: 4, y: 5 }, data: {} },
    ]);
    expect(graph.edges.map((e) => [e.source, e.target, e.sourceHandle])).toEqual([
      ['a', 'b', undefined],
      ['b', 'a', undefined],
    ]);
    expect([graph.id, graph.name]).toEqual(['', '']);
    expect(readGraph({ nodes: 'x', edges: {} })).toMatchObject({ nodes: [], edges: [] });
  });

  it.each([
    [{ detail: { errors: ['First', 'Second'] } }, 'First'],
    [{ detail: { errors: [3, 'x'] } }, null],
    [{ detail: { errors: 'Bad' } }, null],
    [{ detail: 'Bad' }, null],
    [null, null],
  ])('detail.errors %j → %s', (reply, text) => {
    expect(firstDetailError(reply)).toBe(text);
  });

  it('ignores run events whose ids are not text or whose status is unknown', () => {
    expect(
      readRunEvent({
        type: 'workflow_node_status',
        payload: { workflow_id: 1, node_id: 'a', status: 'running' },
      }),
    ).toBeNull();
    expect(
      readRunEvent({
        type: 'workflow_node_status',
        payload: { workflow_id: 'r', node_id: {}, status: 'running' },
      }),
    ).toBeNull();
    expect(
      readRunEvent({
        type: 'workflow_node_status',
        payload: { workflow_id: 'r', node_id: 'a', status: 'dancing' },
      }),
    ).toBeNull();
    expect(readRunEvent({ type: 'workflow_completed', payload: 'x' })).toBeNull();
    expect(
      readRunEvent({
        type: 'workflow_intervention_needed',
        payload: { workflow_id: 'r', step_id: 's', prompt: 5 },
      }),
    ).toEqual({
      kind: 'gate',
      runId: 'r',
      stepId: 's',
      prompt: 'Continue?',
    });
  });
});
