// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { normalizeSimSpec } from './normalize-sim-spec';

const ids = (list: unknown[]) => list.map((e) => (e as { id: string }).id);

describe('normalizeSimSpec', () => {
  it.each([['text'], [null], [undefined], [42], [[1, 2]], [true]])(
    'gives the default spec for %j',
    (input) => {
      expect(normalizeSimSpec(input)).toEqual({
        version: 1,
        engine: 'three',
        code: null,
        entities: [],
        systems: [],
        joints: [],
        controls: [],
        stream: null,
        scene: { camera: { position: [4, 3, 7], fov: 50, type: 'perspective' }, post: [] },
      });
    },
  );

  it('gives a repeated or missing id the place of the entity, across all depths', () => {
    const spec = normalizeSimSpec({
      entities: [
        { id: 'a', children: [{ geo: 'sphere' }, { id: 'a' }, { id: 'c' }] },
        { id: 'b' },
        { id: 'a' },
        'not an entity',
        { id: '' },
        // Named like a place an earlier entity could be given: still unique.
        { id: 'e5_0' },
        {},
      ],
    });
    expect(ids(spec.entities)).toEqual(['a', 'b', 'e2_0', 'e3_0', 'e5_0', 'e5_0_1']);
    expect(ids(spec.entities[0]?.children as unknown[])).toEqual(['e0_1', 'e1_1', 'c']);
  });

  it('checks behaviours against entity ids at any depth', () => {
    const spec = normalizeSimSpec({
      entities: [{ id: 'sun', children: [{ id: 'moon' }] }],
      systems: [
        { type: 'orbit', target: 'ghost' },
        { type: 'orbit', target: 'moon', around: 'nowhere', center: [1, 2] },
        { type: 'orbit', target: 'moon', around: 'sun' },
        { type: 'wave', targets: ['x', 'sun'] },
        { type: 'attractor', targets: ['x'] },
        { type: 'attractor', targets: 'sun' },
        { type: 'lookAt', target: 'sun', at: 'nothing' },
        { type: 'lookAt', target: 'sun', at: [0, 1, 0], axis: 'w' },
        { type: 'mystery', speed: 500 },
        { target: 'sun' },
        'spin',
      ],
    });
    expect(spec.systems).toEqual([
      { type: 'orbit', target: 'moon', center: [1, 2, 0] },
      { type: 'orbit', target: 'moon', around: 'sun' },
      { type: 'wave', targets: ['sun'] },
      { type: 'lookAt', target: 'sun' },
      { type: 'lookAt', target: 'sun', at: [0, 1, 0] },
      { type: 'mystery', speed: 100 },
    ]);
  });

  it('shares 50,000 particles among the particle systems in order and keeps 200 systems', () => {
    const asked = normalizeSimSpec({
      systems: [
        { type: 'particles', count: 30_000 },
        { type: 'particles', count: 30_000 },
        { type: 'particles', count: 30_000 },
      ],
    });
    expect(asked.systems.map((s) => s.count)).toEqual([30_000, 20_000, 0]);
    const defaults = normalizeSimSpec({
      systems: [
        { type: 'particles' },
        { type: 'particles', count: '900' },
        { type: 'particles', count: 12.9 },
        { type: 'particles', count: -3 },
      ],
    });
    expect(defaults.systems.map((s) => s.count)).toEqual([500, 500, 12, 0]);
    const many = normalizeSimSpec({ systems: Array.from({ length: 300 }, () => ({ type: 'x' })) });
    expect(many.systems).toHaveLength(200);
  });

  it('keeps only joints between two different top-level bodies', () => {
    const spec = normalizeSimSpec({
      entities: [
        { id: 'a', physics: {} },
        { id: 'b', physics: { type: 'fixed' } },
        { id: 'plain' },
        { id: 'p', children: [{ id: 'child', physics: {} }] },
      ],
      joints: [
        { type: 'revolute', bodyA: 'a', bodyB: 'plain' },
        { type: 'revolute', bodyA: 'a', bodyB: 'a' },
        { type: 'revolute', bodyA: 'a', bodyB: 'child' },
        { type: 'weld', bodyA: 'a', bodyB: 'b' },
        {
          type: 'spring',
          bodyA: 'a',
          bodyB: 'b',
          limits: [null, 'x'],
          axis: [5],
          motor: { targetVel: 5_000, junk: 1 },
          stiffness: -1,
        },
      ],
    });
    expect(spec.joints).toEqual([
      {
        type: 'spring',
        bodyA: 'a',
        bodyB: 'b',
        limits: [-Math.PI, Math.PI],
        axis: [1, 0, 1],
        motor: { targetVel: 1_000 },
        stiffness: 0,
      },
    ]);
  });

  it('normalizes the scene: lights, effects, camera, fog and the other fields', () => {
    const { scene } = normalizeSimSpec({
      scene: {
        camera: { fov: 500, target: 'x', zoom: null, near: 1 },
        lights: [
          { type: 'spot' },
          { type: 'laser' },
          ...Array.from({ length: 20 }, () => ({ type: 'point' })),
        ],
        post: ['bloom', 'bloom', 'x', 'ssao'],
        fog: { type: 'exp', near: -5 },
        toneMapping: 'filmic',
        backgroundGradient: ['#fff'],
        ground: 'yes',
        background: '#123',
      },
    });
    expect(scene.camera).toEqual({ position: [4, 3, 7], fov: 140, type: 'perspective' });
    const lights = scene.lights as { type: string; intensity: number }[];
    expect(lights).toHaveLength(16);
    expect(lights[0]).toEqual({ type: 'spot', intensity: 1 });
    expect(scene.post).toEqual(['bloom', 'ssao']);
    expect(scene.fog).toEqual({ type: 'linear', near: 0 });
    expect(scene).not.toHaveProperty('toneMapping');
    expect(scene).not.toHaveProperty('backgroundGradient');
    expect(scene).not.toHaveProperty('ground');
    expect(scene.background).toBe('#123');
  });

  it('keeps the engines it knows and normalizes the stream and code', () => {
    const spec = normalizeSimSpec({
      engine: 'pixi',
      stream: { dt: 0, fps: 500, code: 7, params: [1], solver: 'euler', extra: 'kept' },
      code: { sketch: 'x'.repeat(25_000), draw: '', tick: 5, other: 'y' },
    });
    expect(spec.engine).toBe('pixi');
    expect(normalizeSimSpec({ engine: 'unity' }).engine).toBe('three');
    expect(spec.stream).toEqual({
      dt: 0.00001,
      fps: 120,
      params: {},
      solver: 'ode',
      extra: 'kept',
    });
    expect(spec.code).toEqual({ sketch: 'x'.repeat(20_000) });
    expect(normalizeSimSpec({ code: { draw: '' } }).code).toBeNull();
  });

  it('normalizes an entity field by field', () => {
    const [entity] = normalizeSimSpec({
      entities: [
        {
          id: 'box',
          size: '3',
          visible: 0,
          transform: { position: [1e9, 'x'], scale: [0, 200] },
          material: { type: 'chrome', opacity: 2, texture: { kind: 'checker', scale: 100 } },
          label: { text: 'label'.repeat(30), offset: 'up' },
          physics: { collider: 'mesh', mass: null, restitution: 'bouncy' },
          geoParams: { odd: true },
        },
      ],
    }).entities;
    expect(entity).toEqual({
      id: 'box',
      geo: 'box',
      size: 3,
      transform: { position: [10_000, 0, 0], rotation: [0, 0, 0], scale: [0, 100, 1] },
      material: { opacity: 1, texture: { kind: 'checker', scale: 64 } },
      label: { text: 'label'.repeat(24), offset: [0, 0, 0] },
      physics: { type: 'dynamic', restitution: 0.3, friction: 0.8, mass: null },
      geoParams: { odd: true },
    });
    const numericLabel = normalizeSimSpec({ entities: [{ label: { text: 5 } }] }).entities[0];
    expect(numericLabel).not.toHaveProperty('label');
  });

  it('keeps children to five levels and 64 per entity', () => {
    let nested: Record<string, unknown> = { id: 'deepest' };
    for (let depth = 5; depth >= 0; depth--) {
      nested = { id: `d${depth}`, children: [nested] };
    }
    let level = normalizeSimSpec({ entities: [nested] }).entities[0];
    const seen: string[] = [];
    while (level) {
      seen.push(level.id as string);
      level = (level.children as Record<string, unknown>[] | undefined)?.[0];
    }
    expect(seen).toEqual(['d0', 'd1', 'd2', 'd3', 'd4']);
    const wide = normalizeSimSpec({ entities: [{ children: Array(100).fill({}) }] });
    expect(wide.entities[0]?.children).toHaveLength(64);
  });
});

// Any JSON value, with a lean towards the shapes of a spec so the rules are reached.
function randomJson(random: () => number, depth = 0): unknown {
  const keys = [
    'id',
    'engine',
    'entities',
    'children',
    'systems',
    'joints',
    'scene',
    'stream',
    'code',
    'type',
    'target',
    'targets',
    'around',
    'count',
    'physics',
    'bodyA',
    'bodyB',
    'lights',
    'post',
    'camera',
    'transform',
    'position',
    'scale',
    'material',
    'texture',
    'label',
    'text',
    'limits',
    'motor',
    'sketch',
    'fog',
    '__proto__',
    'constructor',
  ];
  const words = ['a', 'b', 'orbit', 'particles', 'revolute', 'spot', 'bloom', 'p5', 'e0_0', ''];
  const pick = <T>(list: readonly T[]): T => list[Math.floor(random() * list.length)] as T;
  const r = random();
  if (depth > 5 || r < 0.3) {
    return pick([null, true, false, 0, -1, 1e308, -0.5, 3, Number.MAX_SAFE_INTEGER, pick(words)]);
  }
  if (r < 0.6) {
    return Array.from({ length: Math.floor(random() * 5) }, () => randomJson(random, depth + 1));
  }
  const object: Record<string, unknown> = {};
  for (let i = Math.floor(random() * 6); i > 0; i--) {
    Object.defineProperty(object, pick(keys), {
      value: randomJson(random, depth + 1),
      enumerable: true,
      writable: true,
      configurable: true,
    });
  }
  return object;
}

function seeded(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1_103_515_245 + 12_345) % 2 ** 31;
    return state / 2 ** 31;
  };
}

function deepFreeze<T>(value: T): T {
  if (typeof value === 'object' && value !== null) {
    Object.values(value).forEach(deepFreeze);
    Object.freeze(value);
  }
  return value;
}

const full = {
  engine: 'three',
  entities: [
    {
      id: 'a',
      physics: { type: 'x', collider: 'mesh' },
      material: { type: 'bad', texture: { kind: 'x' } },
      label: { text: 3 },
      visible: true,
      children: [{ geo: 7 }, { id: 'a' }],
    },
    { id: 'b', physics: {}, transform: { scale: 'big' } },
  ],
  systems: [
    { type: 'orbit', target: 'a', around: 'z' },
    { type: 'particles', count: 1e9 },
  ],
  joints: [{ type: 'fixed', bodyA: 'a', bodyB: 'b', limits: 'x', motor: 1 }],
  scene: { camera: { extra: 1 }, fog: 'dense', ground: false, lights: [{ type: 'point' }] },
  stream: { code: 1 },
  code: { draw: 'p.line(0,0,1,1)', x: 1 },
};

describe('normalizeSimSpec on any input', () => {
  it('leaves a deep-frozen input as it was', () => {
    const input = deepFreeze(structuredClone(full));
    expect(() => normalizeSimSpec(input)).not.toThrow();
    expect(input).toEqual(full);
  });

  it('gives the same spec when it normalizes its own result', () => {
    const once = normalizeSimSpec(full);
    expect(normalizeSimSpec(once)).toEqual(once);
  });

  it('never throws on 10,000 random JSON values, never changes them, and is stable', () => {
    const random = seeded(73);
    // Compared as JSON text, which these values keep whole: a deep comparison per value
    // would take most of the time.
    const faults: string[] = [];
    for (let i = 0; i < 10_000; i++) {
      const input = randomJson(random);
      const before = JSON.stringify(input);
      const once = normalizeSimSpec(input);
      const twice = normalizeSimSpec(once);
      if (JSON.stringify(input) !== before) {
        faults.push(`changed ${before}`);
      } else if (JSON.stringify(twice) !== JSON.stringify(once)) {
        faults.push(`unstable ${before}`);
      }
    }
    expect(faults).toEqual([]);
  });
});
