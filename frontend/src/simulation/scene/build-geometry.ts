import {
  BoxGeometry,
  CapsuleGeometry,
  CatmullRomCurve3,
  CircleGeometry,
  ConeGeometry,
  CylinderGeometry,
  DodecahedronGeometry,
  ExtrudeGeometry,
  IcosahedronGeometry,
  LatheGeometry,
  OctahedronGeometry,
  PlaneGeometry,
  RingGeometry,
  SphereGeometry,
  TetrahedronGeometry,
  TorusGeometry,
  TorusKnotGeometry,
  TubeGeometry,
  Vector2,
  Vector3,
  type BufferGeometry,
  type Shape,
} from 'three';
import { coordinate, sampleEvenly, ShapeParams } from './shape-params';
import {
  arrowOutline,
  gearOutline,
  heartOutline,
  plusOutline,
  starOutline,
} from './shape-outlines';

/**
 * The most points a lathe profile is drawn with. The lathe's vertices grow with its profile
 * (49 per point), so a profile of a million points from the agent would build about 49 million
 * vertices and hang the page; longer profiles are sampled evenly down to this, ends kept.
 */
export const LATHE_PROFILE_POINTS = 1_024;

/** Path and profile coordinates are kept within this, so every vertex stays finite. */
const COORDINATE_LIMIT = 10_000;

/** Factors of the size (tube radius, extrusion depth, helix height) stay within this. */
const FACTOR_LIMIT = 100;

const TAU = 2 * Math.PI;

// The catalogue's names and the builder each one uses; any other name is a box.
type Builder = (s: number, p: ShapeParams) => BufferGeometry;

function extruded(shape: Shape, s: number, p: ShapeParams, depthDefault: number): BufferGeometry {
  const geometry = new ExtrudeGeometry(shape, {
    depth: s * p.number('depth', 0, FACTOR_LIMIT, depthDefault),
    bevelEnabled: true,
    bevelThickness: 0.03 * s,
    bevelSize: 0.03 * s,
    bevelSegments: 2,
    curveSegments: 24,
  });
  geometry.center();
  return geometry;
}

function helix(s: number, p: ShapeParams): BufferGeometry {
  const turns = p.number('turns', 0.5, 24, 4);
  const height = p.number('height', -FACTOR_LIMIT, FACTOR_LIMIT, 1.4);
  const n = Math.floor(turns * 32);
  const points = Array.from({ length: n + 1 }, (_, k) => {
    const a = (k / n) * turns * TAU;
    return new Vector3(Math.cos(a) * 0.5 * s, (k / n - 0.5) * s * height, Math.sin(a) * 0.5 * s);
  });
  const curve = new CatmullRomCurve3(points, false, 'centripetal');
  return new TubeGeometry(curve, n, s * p.number('tube', 0.001, FACTOR_LIMIT, 0.08), 12, false);
}

function tube(s: number, p: ShapeParams): BufferGeometry {
  const path = p.raw('path');
  let points: Vector3[];
  if (Array.isArray(path) && path.length >= 2) {
    points = (path as unknown[]).map((point) => {
      const xyz: unknown[] = Array.isArray(point) ? point : [];
      return new Vector3(
        coordinate(xyz[0], COORDINATE_LIMIT),
        coordinate(xyz[1], COORDINATE_LIMIT),
        coordinate(xyz[2], COORDINATE_LIMIT),
      );
    });
  } else {
    points = Array.from({ length: 13 }, (_, k) => {
      const g = (k / 12) * TAU;
      return new Vector3(Math.cos(g) * 0.4 * s, Math.sin(2 * g) * 0.2 * s, Math.sin(g) * 0.4 * s);
    });
  }
  const closed = p.raw('closed') !== false;
  const curve = new CatmullRomCurve3(points, closed, 'centripetal');
  const radius = s * p.number('tube', 0.001, FACTOR_LIMIT, 0.12);
  return new TubeGeometry(curve, 128, radius, 16, closed);
}

function lathe(s: number, p: ShapeParams): BufferGeometry {
  const profile = p.raw('profile');
  let points: Vector2[];
  if (Array.isArray(profile) && profile.length >= 2) {
    points = sampleEvenly(profile as unknown[], LATHE_PROFILE_POINTS).map((point) => {
      const rh: unknown[] = Array.isArray(point) ? point : [];
      return new Vector2(
        Math.abs(coordinate(rh[0], COORDINATE_LIMIT)) * s,
        coordinate(rh[1], COORDINATE_LIMIT) * s,
      );
    });
  } else {
    points = Array.from({ length: 11 }, (_, i) => {
      const n = i / 10;
      return new Vector2((0.2 + Math.sin(n * Math.PI) * 0.3) * s, (n - 0.5) * s);
    });
  }
  return new LatheGeometry(points, 48);
}

function terrain(s: number, p: ShapeParams): BufferGeometry {
  const seg = p.whole('seg', 2, 200, 48);
  const amp = p.number('amp', -FACTOR_LIMIT, FACTOR_LIMIT, 0.25);
  const f = p.number('freq', -FACTOR_LIMIT, FACTOR_LIMIT, 2.5);
  const geometry = new PlaneGeometry(s, s, seg, seg);
  geometry.rotateX(-Math.PI / 2);
  const position = geometry.getAttribute('position');
  for (let i = 0; i < position.count; i++) {
    const x = position.getX(i);
    const z = position.getZ(i);
    const height =
      Math.sin(x * f) * Math.cos(z * f) * 0.6 +
      Math.sin(2.3 * x * f + 1.7) * Math.cos(1.9 * z * f) * 0.3 +
      Math.sin(4.1 * x * f) * 0.1;
    position.setY(i, height * amp * s);
  }
  geometry.computeVertexNormals();
  return geometry;
}

const sphere: Builder = (s) => new SphereGeometry(0.6 * s, 48, 32);
const octahedron: Builder = (s) => new OctahedronGeometry(0.7 * s);
const torus: Builder = (s, p) =>
  new TorusGeometry(0.5 * s, s * p.number('tube', 0.001, FACTOR_LIMIT, 0.2), 24, 64);
const knot: Builder = (s, p) =>
  new TorusKnotGeometry(
    0.45 * s,
    s * p.number('tube', 0.001, FACTOR_LIMIT, 0.15),
    160,
    24,
    p.whole('p', 1, 20, 2),
    p.whole('q', 1, 20, 3),
  );
const pipe: Builder = (s) => new CylinderGeometry(0.5 * s, 0.5 * s, s, 48, 1, true);
const plus: Builder = (s, p) => extruded(plusOutline(0.6 * s), s, p, 0.2);

const BUILDERS: Readonly<Record<string, Builder>> = {
  sphere,
  ball: sphere,
  hemisphere: (s) => new SphereGeometry(0.6 * s, 48, 24, 0, TAU, 0, Math.PI / 2),
  plane: (s) => new PlaneGeometry(s, s),
  cone: (s) => new ConeGeometry(0.6 * s, s, 48),
  pyramid: (s) => new ConeGeometry(0.72 * s, s, 4),
  prism: (s) => new CylinderGeometry(0.6 * s, 0.6 * s, s, 3),
  wedge: (s) => new CylinderGeometry(0.6 * s, 0.6 * s, s, 3, 1, false, 0, Math.PI),
  cylinder: (s) => new CylinderGeometry(0.5 * s, 0.5 * s, s, 48),
  tube3d: pipe,
  pipe,
  torus,
  ring3d: torus,
  knot,
  torusknot: knot,
  tetrahedron: (s) => new TetrahedronGeometry(0.7 * s),
  octahedron,
  diamond: octahedron,
  dodecahedron: (s) => new DodecahedronGeometry(0.7 * s),
  icosahedron: (s) => new IcosahedronGeometry(0.7 * s),
  capsule: (s) => new CapsuleGeometry(0.4 * s, 0.6 * s, 12, 24),
  ring: (s) => new RingGeometry(0.3 * s, 0.6 * s, 48),
  circle: (s) => new CircleGeometry(0.6 * s, 48),
  star: (s, p) => extruded(starOutline(p.whole('points', 3, 24, 5), s), s, p, 0.2),
  gear: (s, p) => extruded(gearOutline(p.whole('teeth', 4, 48, 12), s), s, p, 0.3),
  heart: (s, p) => extruded(heartOutline(0.5 * s), s, p, 0.3),
  arrow: (s, p) => extruded(arrowOutline(0.6 * s), s, p, 0.2),
  cross: plus,
  plus,
  helix,
  spring: helix,
  tube,
  noodle: tube,
  lathe,
  vase: lathe,
  terrain,
  landscape: terrain,
};

/** The catalogue's name for `geo`: its lower-case form, "box" when it is no text. */
export function shapeName(geo: unknown): string {
  return typeof geo === 'string' ? geo.toLowerCase() : 'box';
}

/**
 * The shape an entity of `geo`, `size` and `geoParams` is drawn with, centred on its origin.
 * A name outside the catalogue is a box of the size; a size that is no positive finite number
 * counts as 1.
 */
export function buildGeometry(geo: unknown, size: unknown, geoParams: unknown): BufferGeometry {
  const s = typeof size === 'number' && Number.isFinite(size) && size > 0 ? size : 1;
  const build = Object.hasOwn(BUILDERS, shapeName(geo)) ? BUILDERS[shapeName(geo)] : undefined;
  return build ? build(s, new ShapeParams(geoParams)) : new BoxGeometry(s, s, s);
}

export type ColliderKind = 'ball' | 'cuboid' | 'trimesh' | 'hull';

/** The collider a physics body of shape `geo` gets when it names none. */
export function colliderForGeo(geo: unknown): ColliderKind {
  switch (shapeName(geo)) {
    case 'sphere':
    case 'ball':
      return 'ball';
    case 'box':
    case 'cube':
    case 'plane':
      return 'cuboid';
    case 'terrain':
    case 'landscape':
      return 'trimesh';
    default:
      return 'hull';
  }
}
