import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RenderTelemetry } from '../lib/render-telemetry';
import { validateLayout } from './validate';

type Node = Record<string, unknown>;

let counted: string[] = [];
beforeEach(() => {
  counted = [];
  vi.spyOn(RenderTelemetry.instance, 'recordFailure').mockImplementation((category, detail) => {
    counted.push(`${category}:${detail}`);
  });
});
afterEach(() => {
  vi.restoreAllMocks();
});

const validate = (components: unknown[]) =>
  (validateLayout({ components }) as { components: Node[] }).components;

function depthOf(node: Node | undefined): { levels: number; leaf: Node | undefined } {
  let levels = 0;
  let at = node;
  while (at?.type === 'container') {
    levels += 1;
    at = at.child as Node | undefined;
  }
  return { levels, leaf: at };
}

describe('validateLayout', () => {
  it('cuts 60 nested containers at 50 levels with the depth text, counted once', () => {
    let chain: Node = { type: 'container' };
    for (let i = 1; i < 60; i += 1) chain = { type: 'container', child: chain };

    const { levels, leaf } = depthOf(validate([chain])[0]);

    expect(levels).toBe(50);
    expect(leaf).toEqual({ type: 'text', content: '⚠️ Layout too deeply nested' });
    expect(counted).toEqual(['validator:max_depth']);
  });

  it('keeps 300 of 301 children, and 2,000 of 2,500 leaves with max_nodes once', () => {
    const leaves = (n: number) =>
      Array.from({ length: n }, (_, i) => ({ type: 'text', content: `${i}` }));
    const [column] = validate([{ type: 'column', children: leaves(301) }]);
    expect((column?.children as Node[]).length).toBe(300);
    expect(counted).toEqual(['validator:max_children']);

    counted = [];
    expect(validate(leaves(2_500))).toHaveLength(2_000);
    expect(counted).toEqual(['validator:max_nodes']);
  });

  it.each([
    [
      '"expanded" in a "stack" becomes its child',
      'stack',
      { type: 'expanded', child: { type: 'text', content: 'x' } },
      { type: 'text', content: 'x' },
    ],
    [
      '"spacer" in a "wrap" becomes a 16 × 16 box',
      'wrap',
      { type: 'spacer', flex: 2 },
      { type: 'sized_box', width: 16, height: 16 },
    ],
    ['"spacer" in a "row" stays', 'row', { type: 'spacer' }, { type: 'spacer' }],
    [
      '"flexible" without a child becomes a bare box',
      'stack',
      { type: 'flexible' },
      { type: 'sized_box' },
    ],
    [
      '"input_text" without width in a "row" gets a 200 px box',
      'row',
      { type: 'input_text' },
      { type: 'sized_box', width: 200, child: { type: 'input_text', placeholder: '' } },
    ],
    [
      '"text_field" in a "row" is not wrapped',
      'row',
      { type: 'text_field' },
      { type: 'text_field', placeholder: '' },
    ],
    [
      '"slider" with a width in a "row" is not wrapped',
      'row',
      { type: 'slider', width: 90 },
      { type: 'slider', width: 90, value: 0, min: 0, max: 100 },
    ],
  ])('%s', (_name, parent, child, expected) => {
    const [node] = validate([{ type: parent, children: [child] }]);
    expect(node?.children).toEqual([expected]);
  });

  it.each([
    [
      { type: 'button', text: 'Save' },
      { type: 'button', text: 'Save' },
    ],
    [{ type: 'button' }, { type: 'button', label: 'Button' }],
    [
      { type: 'button', label: null },
      { type: 'button', label: 'Button' },
    ],
    [
      { type: 'rating', count: 7 },
      { type: 'rating', count: 7, value: 0 },
    ],
    [
      { type: 'pagination', current: 3 },
      { type: 'pagination', current: 3, total: 1 },
    ],
  ])('fills defaults unless another name is given: %j', (node, expected) => {
    expect(validate([node])).toEqual([expected]);
  });

  it('gives each node its own fresh default arrays and never changes the input', () => {
    const input = {
      components: [
        { type: 'chart' },
        { type: 'chart' },
        {
          type: 'column',
          children: [{ type: 'spacer' }, { type: 'row', children: [{ type: 'dropdown' }] }],
        },
        null,
        'not a node',
      ],
    };
    const before = structuredClone(input);

    const out = validateLayout(input) as { components: Node[] };

    expect(input).toEqual(before);
    expect(out.components).toHaveLength(3);
    expect(out.components[0]?.data).toEqual([]);
    expect(out.components[0]?.data).not.toBe(out.components[1]?.data);
  });

  it('returns from a 100,000-long "expanded" chain, counting max_nodes', () => {
    let chain: Node = { type: 'text', content: 'bottom' };
    for (let i = 0; i < 100_000; i += 1) chain = { type: 'expanded', child: chain };

    const out = validate([{ type: 'stack', children: [chain] }]);

    expect(out[0]?.children).toEqual([]);
    expect(counted).toEqual(['validator:max_nodes']);
  });

  it('leaves content without a components list as it is', () => {
    const bare = { type: 'button' };
    expect(validateLayout(bare)).toBe(bare);
    expect(validateLayout(null)).toBeNull();
  });
});
