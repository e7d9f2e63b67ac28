import { describe, expect, it } from 'vitest';
import { shapesToSpec } from './shapes-to-spec';

const controls = (node: Record<string, unknown>) =>
  (shapesToSpec(node).scene as { controls: Record<string, unknown> }).controls;
const entities = (node: Record<string, unknown>) =>
  shapesToSpec(node).entities as Record<string, unknown>[];

describe('shapes to a description', () => {
  it.each([{}, { shapes: [] }, { shapes: 'cube' }])('draws one blue cube for %j', (node) => {
    expect(entities(node)).toEqual([
      {
        id: 's0',
        geo: 'cube',
        size: 1,
        material: { color: '0xFF007AFF', wireframe: false, roughness: 0.4, metalness: 0.25 },
        transform: { position: [0, 0, 0] },
      },
    ]);
    expect(controls(node)).toEqual({ orbit: true, zoom: true, pan: false, autoRotate: true });
  });

  it('makes one entity per shape, with the node’s wireframe and rotation switches', () => {
    const node = {
      shapes: [{ type: 'sphere', x: 1, y: '2', color: '#f00' }, { wireframe: 1, size: '3' }, 7],
      autoRotate: false,
    };
    expect(entities(node).map((e) => [e.id, e.geo, e.size, e.transform])).toEqual([
      ['s0', 'sphere', 1, { position: [1, 2, 0] }],
      ['s1', 'cube', 3, { position: [0, 0, 0] }],
      ['s2', 'cube', 1, { position: [0, 0, 0] }],
    ]);
    expect(entities(node).map((e) => (e.material as { wireframe: boolean }).wireframe)).toEqual([
      false,
      true,
      false,
    ]);
    expect(controls(node).autoRotate).toBe(false);
    expect(controls({ autoRotate: 'no' }).autoRotate).toBe(true);
    expect(
      entities({ wireframe: true }).every((e) => (e.material as { wireframe: boolean }).wireframe),
    ).toBe(true);
  });
});
