import { describe, expect, it } from 'vitest';
import { BUILTIN_TYPES, type NodeFamily } from './builtin-types';
import type { FamilyRenderer } from './family';
import { renderChartsNode } from './nodes/charts';
import { renderDisplayNode } from './nodes/display';
import { renderInputsNode } from './nodes/inputs';
import { renderLayoutNode } from './nodes/layout';

const RENDERERS: [NodeFamily, FamilyRenderer][] = [
  ['layout', renderLayoutNode],
  ['inputs', renderInputsNode],
  ['display', renderDisplayNode],
  ['charts', renderChartsNode],
];

// Enough fields that no drawer passes over the node for want of one.
const node = (type: string) => ({
  type,
  content: '<svg></svg>',
  text: 'x',
  label: 'x',
  url: 'https://example.org/',
  src: 'https://example.org/a.png',
  child: { type: 'text', content: 'x' },
  children: [{ type: 'text', content: 'x' }],
  items: [],
  values: [1, 2],
});

describe('the built-in type list and the family tables', () => {
  it('agree: each listed type is drawn by its own family and by no other', () => {
    const drawnBy = [...BUILTIN_TYPES.keys()].map((type) => [
      type,
      RENDERERS.filter(([, draw]) => draw(type, node(type), 'w1') != null).map(([f]) => f),
    ]);
    expect(drawnBy).toEqual(
      [...BUILTIN_TYPES].map(([type, family]) => [type, family === 'none' ? [] : [family]]),
    );
  });
});
