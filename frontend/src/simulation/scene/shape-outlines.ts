import { Path, Shape, Vector2 } from 'three';

// The flat outlines that the extruded shapes are made of; `s` is the entity's size.

/** A star of `points` tips: outer radius on even vertices, inner on odd ones, a tip on top. */
export function starOutline(points: number, s: number): Shape {
  const vertices = Array.from({ length: 2 * points }, (_, k) => {
    const radius = k % 2 === 0 ? 0.6 * s : 0.25 * s;
    const angle = (k * Math.PI) / points - Math.PI / 2;
    return new Vector2(Math.cos(angle) * radius, Math.sin(angle) * radius);
  });
  return new Shape(vertices);
}

/** A gear of `teeth` teeth (two outline points on the tip, two at the root) with a round hole. */
export function gearOutline(teeth: number, s: number): Shape {
  const root = 0.45 * s;
  const tip = 0.6 * s;
  const count = 4 * teeth;
  const vertices = Array.from({ length: count + 1 }, (_, k) => {
    const radius = k % 4 <= 1 ? tip : root;
    const angle = (k / count) * 2 * Math.PI;
    return new Vector2(Math.cos(angle) * radius, Math.sin(angle) * radius);
  });
  const shape = new Shape(vertices);
  const hole = new Path();
  hole.absarc(0, 0, 0.35 * root, 0, 2 * Math.PI, true);
  shape.holes.push(hole);
  return shape;
}

/** A heart of outline size `e`, in four cubic curves from its top notch. */
export function heartOutline(e: number): Shape {
  const shape = new Shape();
  shape.moveTo(0, 0.5 * e);
  shape.bezierCurveTo(0, 0.8 * e, -e, 0.8 * e, -e, 0.2 * e);
  shape.bezierCurveTo(-e, -0.4 * e, 0, -0.7 * e, 0, -e);
  shape.bezierCurveTo(0, -0.7 * e, e, -0.4 * e, e, 0.2 * e);
  shape.bezierCurveTo(e, 0.8 * e, 0, 0.8 * e, 0, 0.5 * e);
  return shape;
}

function closedOutline(points: readonly (readonly [number, number])[]): Shape {
  const shape = new Shape(points.map(([x, y]) => new Vector2(x, y)));
  shape.closePath();
  return shape;
}

/** An arrow pointing along +x, of outline size `e`. */
export function arrowOutline(e: number): Shape {
  const t = 0.3 * e;
  return closedOutline([
    [-e, t],
    [0.2 * e, t],
    [0.2 * e, 0.6 * e],
    [e, 0],
    [0.2 * e, -0.6 * e],
    [0.2 * e, -t],
    [-e, -t],
  ]);
}

/** A plus sign of outline size `e`. */
export function plusOutline(e: number): Shape {
  const t = 0.33 * e;
  return closedOutline([
    [-t, -e],
    [t, -e],
    [t, -t],
    [e, -t],
    [e, t],
    [t, t],
    [t, e],
    [-t, e],
    [-t, t],
    [-e, t],
    [-e, -t],
    [-t, -t],
  ]);
}
