import {
  ExtrudeGeometry,
  MeshNormalMaterial,
  MeshPhysicalMaterial,
  MeshStandardMaterial,
  TorusKnotGeometry,
  type BufferGeometry,
} from 'three';
import { describe, expect, it } from 'vitest';
import { normalizeSimSpec } from '../normalize-sim-spec';
import { buildGeometry, colliderForGeo, LATHE_PROFILE_POINTS } from './build-geometry';
import { makeEntityMaterial } from './entity-material';
import { makePatternTexture, type PatternCanvas } from './pattern-texture';

// `value` as an instance of `type`, failing the test when it is none.
function instance<T>(value: unknown, type: abstract new (...args: never[]) => T): T {
  if (!(value instanceof type)) throw new Error(`not a ${type.name}`);
  return value;
}

const vertices = (g: BufferGeometry) => g.getAttribute('position').count;
const positions = (g: BufferGeometry) => [...(g.getAttribute('position').array as Float32Array)];

describe('buildGeometry', () => {
  it('matches names without case and draws unknown names as a box of the size', () => {
    expect(buildGeometry('SPHERE', 1, undefined).type).toBe('SphereGeometry');
    expect(buildGeometry('Ball', 1, undefined).type).toBe('SphereGeometry');
    const box = buildGeometry('teapot', 2.5, undefined);
    expect(box.type).toBe('BoxGeometry');
    box.computeBoundingBox();
    expect(box.boundingBox?.max.toArray()).toEqual([1.25, 1.25, 1.25]);
    expect(buildGeometry(undefined, 1, undefined).type).toBe('BoxGeometry');
    expect(buildGeometry(42, Number.NaN, null).type).toBe('BoxGeometry');
  });

  it('clamps whole parameters after rounding down', () => {
    // A star of `points` tips has 2 × points outline edges.
    const star = instance(buildGeometry('star', 1, { points: 2 }), ExtrudeGeometry);
    expect(star).toBeInstanceOf(ExtrudeGeometry);
    expect(star.parameters.shapes).toBeDefined();
    const shape = [star.parameters.shapes].flat()[0];
    const corners = new Set(shape?.getPoints().map((v) => `${v.x.toFixed(6)} ${v.y.toFixed(6)}`));
    expect(corners.size).toBe(6);

    const terrain = buildGeometry('terrain', 4, { seg: 1000 });
    expect(vertices(terrain)).toBe(201 * 201);
    expect(vertices(buildGeometry('landscape', 4, { seg: 'many' }))).toBe(49 * 49);

    const knot = instance(buildGeometry('knot', 1, { p: 2.9, q: 100 }), TorusKnotGeometry);
    expect(knot.parameters.p).toBe(2);
    expect(knot.parameters.q).toBe(20);
  });

  it('falls back to the default tube loop, open when closed is false', () => {
    const loop = buildGeometry('tube', 1, { path: [[1, 2, 3]] });
    expect(positions(loop)).toEqual(positions(buildGeometry('tube', 1, {})));
    const open = buildGeometry('noodle', 1, { path: [[1, 2, 3]], closed: false });
    expect(positions(open)).not.toEqual(positions(loop));
    // A closed tube repeats its first ring at its end; an open one ends elsewhere.
    const ring = 17 * 3;
    const first = (g: BufferGeometry) => positions(g).slice(0, ring);
    const last = (g: BufferGeometry) => positions(g).slice(-ring);
    expect(last(loop).map((v) => v.toFixed(4))).toEqual(first(loop).map((v) => v.toFixed(4)));
    expect(last(open)).not.toEqual(first(open));
    // Non-numbers in a path count 0, and every vertex stays finite.
    const given = buildGeometry('tube', 1, { path: [[0, 'x', null], [1, 1, 1e308], [2]] });
    expect(positions(given).every(Number.isFinite)).toBe(true);
  });

  it('draws negative lathe radii as positive and samples long profiles down, ends kept', () => {
    const profile = [
      [-1, 0],
      [-0.5, 1],
    ];
    expect(positions(buildGeometry('lathe', 1, { profile }))).toEqual(
      positions(buildGeometry('vase', 1, { profile: profile.map(([r, h]) => [-(r ?? 0), h]) })),
    );

    const long = Array.from({ length: 5_000 }, (_, i) => [1 + i / 5_000, i]);
    const lathe = buildGeometry('lathe', 2, { profile: long });
    expect(LATHE_PROFILE_POINTS).toBe(1_024);
    expect(vertices(lathe)).toBe(1_024 * 49);
    // Segment 0 holds the profile's points in order: its first and last are the ends given.
    const position = lathe.getAttribute('position');
    expect([position.getZ(0), position.getY(0)]).toEqual([2, 0]);
    expect(position.getZ(1_023)).toBeCloseTo((1 + 4_999 / 5_000) * 2, 5);
    expect(position.getY(1_023)).toBe(4_999 * 2);
  });

  it('builds every catalogue shape with finite vertices, whatever the parameters', () => {
    const names = [
      'hemisphere plane cone pyramid prism wedge cylinder tube3d pipe torus ring3d knot torusknot',
      'tetrahedron octahedron diamond dodecahedron icosahedron capsule ring circle star gear',
      'heart arrow cross plus helix spring tube noodle lathe vase terrain landscape box cube',
    ]
      .join(' ')
      .split(' ');
    const wild = { tube: 1e300, depth: -1e300, turns: 1e9, height: 1e300, amp: 1e300, freq: 1e9 };
    for (const name of names) {
      const geometry = buildGeometry(name, 200, wild);
      expect(vertices(geometry), name).toBeGreaterThan(0);
      expect(positions(geometry).every(Number.isFinite), name).toBe(true);
    }
    // Helix turns are capped at 24 of 32 points: 769 rings of 13 vertices.
    expect(vertices(buildGeometry('helix', 1, { turns: 1e9 }))).toBe((24 * 32 + 1) * 13);
  });
});

describe('colliderForGeo', () => {
  it.each([
    ['sphere', 'ball'],
    ['BALL', 'ball'],
    ['box', 'cuboid'],
    ['cube', 'cuboid'],
    ['plane', 'cuboid'],
    [undefined, 'cuboid'],
    ['terrain', 'trimesh'],
    ['landscape', 'trimesh'],
    ['torus', 'hull'],
    ['teapot', 'hull'],
  ])('%s gives %s', (geo, kind) => {
    expect(colliderForGeo(geo)).toBe(kind);
  });
});

const materialOf = (material: unknown) =>
  normalizeSimSpec({ entities: [{ material }] }).entities[0]?.material as Record<string, unknown>;

// A 2D context that records the fills: enough to see a texture is drawn without a browser.
function recordingCanvas(fills: string[]): PatternCanvas {
  const context = {
    fillStyle: '',
    fillRect() {
      fills.push(context.fillStyle);
    },
  };
  return { width: 0, height: 0, getContext: () => context } as unknown as PatternCanvas;
}

describe('makeEntityMaterial', () => {
  it('gives "normal" shading only wireframe, side and flat shading', () => {
    const material = makeEntityMaterial(
      materialOf({
        type: 'normal',
        color: '#ff0000',
        opacity: 0.2,
        side: 'double',
        flatShading: true,
        texture: { kind: 'checker' },
      }),
      true,
      null,
    );
    expect(material).toBeInstanceOf(MeshNormalMaterial);
    expect(material.transparent).toBe(false);
    expect(material.opacity).toBe(1);
    expect(material.side).toBe(2);
    expect(instance(material, MeshNormalMaterial).wireframe).toBe(true);
    expect(instance(material, MeshNormalMaterial).flatShading).toBe(true);
  });

  it('is transparent below full opacity, given or in the colour', () => {
    const half = makeEntityMaterial(materialOf({ opacity: 0.5 }), false, null);
    expect([half.transparent, half.opacity]).toEqual([true, 0.5]);
    const inColour = makeEntityMaterial(materialOf({ color: '#FF000080' }), false, null);
    expect(inColour.transparent).toBe(true);
    expect(inColour.opacity).toBeCloseTo(0.5, 2);
    expect(instance(inColour, MeshStandardMaterial).color.getHexString()).toBe('ff0000');
    const glass = makeEntityMaterial(
      materialOf({ type: 'physical', transmission: 1 }),
      false,
      null,
    );
    expect([glass.transparent, glass.opacity]).toEqual([true, 1]);
    expect(makeEntityMaterial(materialOf({}), false, null).transparent).toBe(false);
  });

  it('fills the standard and physical defaults', () => {
    const standard = makeEntityMaterial(materialOf(undefined), false, null);
    expect(standard).toBeInstanceOf(MeshStandardMaterial);
    const s = instance(standard, MeshStandardMaterial);
    expect([s.roughness, s.metalness, s.emissiveIntensity]).toEqual([0.45, 0.15, 0]);
    expect([s.color.getHexString(), s.emissive.getHexString()]).toEqual(['4a9eff', '000000']);
    expect([s.wireframe, s.side, s.flatShading]).toEqual([false, 0, false]);

    const physical = instance(
      makeEntityMaterial(
        materialOf({ type: 'physical', emissive: 0xff00ff, wireframe: true }),
        false,
        null,
      ),
      MeshPhysicalMaterial,
    );
    expect(physical).toBeInstanceOf(MeshPhysicalMaterial);
    expect([physical.roughness, physical.metalness, physical.ior]).toEqual([0.3, 0, 1.5]);
    expect([physical.clearcoat, physical.sheen, physical.iridescence]).toEqual([0, 0, 0]);
    expect(physical.sheenColor.getHexString()).toBe('ffffff');
    expect(physical.emissive.getHexString()).toBe('ff00ff');
    expect(physical.wireframe).toBe(true);
  });

  it('gives no texture for a kind outside the six, and the plain colour stays', () => {
    const fills: string[] = [];
    expect(makePatternTexture({ kind: 'zigzag' }, () => recordingCanvas(fills))).toBeNull();
    expect(makePatternTexture('checker', () => recordingCanvas(fills))).toBeNull();
    expect(fills).toEqual([]);
    const plain = instance(
      makeEntityMaterial(
        materialOf({ color: '#00ff00', texture: { kind: 'zigzag' } }),
        false,
        makePatternTexture({ kind: 'zigzag' }),
      ),
      MeshStandardMaterial,
    );
    expect(plain.map).toBeNull();
    expect(plain.color.getHexString()).toBe('00ff00');

    const checker = makePatternTexture({ kind: 'checker', scale: 1, colorB: '#123456' }, () =>
      recordingCanvas(fills),
    );
    expect(checker).not.toBeNull();
    expect(fills).toEqual(['#ffffff', '#123456']);
    expect([checker?.wrapS, checker?.wrapT, checker?.colorSpace]).toEqual([1000, 1000, 'srgb']);
  });
});
