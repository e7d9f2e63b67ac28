import { Object3D } from 'three';
import { describe, expect, it } from 'vitest';
import type { SimRecord } from '../sim-values';
import { BehaviourLoop, restTransforms } from './behaviour-loop';

function scene(ids: readonly string[]) {
  const objects = new Map(ids.map((id) => [id, new Object3D()]));
  const loop = new BehaviourLoop(objects);
  const at = (id: string) => {
    const object = objects.get(id);
    if (!object) throw new Error(`no ${id}`);
    return object;
  };
  return { objects, loop, at };
}

// Frames of 50 ms: each advances the clock by exactly the longest step.
function run(loop: BehaviourLoop, frames: number, speed = 1, paused = false) {
  for (let i = 0; i < frames; i += 1) loop.frame(0.05, paused, speed);
}

describe('behaviours on the view clock', () => {
  it('turns a "spin" half a revolution per simulated second', () => {
    const { loop, at } = scene(['x']);
    loop.setSpec([{ type: 'spin', target: 'x', speed: 1 }], new Map());
    run(loop, 20);
    expect(at('x').rotation.y).toBeCloseTo(Math.PI, 6);
    loop.setSpec([{ type: 'spin', target: 'x', axis: 'z', speed: -2 }], new Map());
    run(loop, 10);
    expect(at('x').rotation.z).toBeCloseTo(-Math.PI, 6);
  });

  it.each([
    ['z', [1 + 2 * Math.cos(1), 2 + 2 * Math.sin(1), 3 + 0.5]],
    ['x', [1 + 0.5, 2 + 2 * Math.cos(1), 3 + 2 * Math.sin(1)]],
    [undefined, [1 + 2 * Math.cos(1), 2 + 0.5, 3 + 2 * Math.sin(1)]],
  ])('places an "orbit" about axis %s', (axis, expected) => {
    const { loop, at } = scene(['x']);
    const orbit = { type: 'orbit', target: 'x', radius: 2, height: 0.5, center: [1, 2, 3], axis };
    loop.setSpec([orbit], new Map());
    run(loop, 20); // t = 1 s
    expect(
      at('x')
        .position.toArray()
        .map((v) => v.toFixed(6)),
    ).toEqual(expected.map((v) => v.toFixed(6)));
  });

  it('orbits the entity named by `around`, at its current position', () => {
    const { loop, at } = scene(['x', 'sun']);
    at('sun').position.set(10, 0, 0);
    loop.setSpec([{ type: 'orbit', target: 'x', around: 'sun', radius: 1 }], new Map());
    run(loop, 1);
    expect(at('x').position.x).toBeCloseTo(10 + Math.cos(0.05), 6);
  });

  it('paces an orbit by the speed, freezes it when paused and caps a stalled frame', () => {
    const angle = (speed: number, frames: number[], paused = false) => {
      const { loop, at } = scene(['x']);
      loop.setSpec([{ type: 'orbit', target: 'x', radius: 1 }], new Map());
      for (const seconds of frames) loop.frame(seconds, paused, speed);
      return Math.atan2(at('x').position.z, at('x').position.x);
    };
    expect(angle(2, [0.05, 0.05])).toBeCloseTo(2 * angle(1, [0.05, 0.05]), 9);
    expect(angle(1, [0.05, 0.05, 0.05], true)).toBe(0);
    // A one-second stall moves the clock by 0.05 × speed only.
    expect(angle(2, [1])).toBeCloseTo(0.1, 9);
  });

  it('keeps the phase of each "wave" target by its place in the list', () => {
    const { loop, at } = scene(['a', 'c', 'd', 'e']);
    loop.setSpec(
      [{ type: 'wave', targets: ['a', 'gone', 'c', 'd', 'e'], phaseStep: 0.3, amplitude: 1 }],
      new Map(),
    );
    run(loop, 10); // t = 0.5 s
    expect(at('c').position.y).toBeCloseTo(Math.sin(0.5 + 2 * 0.3), 9);
    expect(at('e').position.y).toBeCloseTo(Math.sin(0.5 + 4 * 0.3), 9);
  });

  it('pulls "attractor" targets towards the centre and leaves one at the centre still', () => {
    const { loop, at } = scene(['still', 'far']);
    at('still').position.set(1, 1, 1);
    at('far').position.set(5, 1, 1);
    loop.setSpec(
      [{ type: 'attractor', targets: ['still', 'far'], center: [1, 1, 1], strength: 4 }],
      new Map(),
    );
    run(loop, 40);
    expect(at('still').position.toArray()).toEqual([1, 1, 1]);
    expect(at('far').position.x).toBeLessThan(5);
    expect(Number.isFinite(at('far').position.x)).toBe(true);
  });

  it('swings displaced objects about the description’s rest values however often the description is renewed', () => {
    const entities: SimRecord[] = [
      { id: 'buoy', transform: { position: [0, 2, 0] } },
      { id: 'ball', physics: {}, transform: { position: [0, 5, 0], scale: 2 } },
    ];
    const { loop, at } = scene(['buoy', 'ball']);
    const systems: SimRecord[] = [
      { type: 'float', target: 'buoy', amplitude: 0.5 },
      { type: 'oscillate', target: 'ball', axis: 'x', amplitude: 1 },
      { type: 'pulse', target: 'ball', amplitude: 0.5 },
    ];
    at('buoy').position.y = 2;
    for (let edit = 0; edit < 100; edit += 1) {
      // Every slider move is a new description object with the same entities.
      loop.setSpec(
        systems.map((s) => ({ ...s })),
        restTransforms(entities),
      );
      run(loop, 3);
    }
    const t = loop.clock.t;
    expect(at('buoy').position.y).toBeCloseTo(2 + Math.sin(t) * 0.5, 9);
    // A group held by a physics body swings about its body's origin.
    expect(at('ball').position.x).toBeCloseTo(Math.sin(t), 9);
    expect(at('ball').scale.x).toBeCloseTo(2 * (1 + Math.sin(t) * 0.5), 9);
  });

  it('points a "lookAt" at a named entity, a point, or the origin, and ignores a missing one', () => {
    const { loop, at } = scene(['eye', 'star']);
    at('star').position.set(0, 0, 5);
    const facing = (look: unknown) => {
      at('eye').rotation.set(0.3, 0.3, 0.3);
      loop.setSpec([{ type: 'lookAt', target: 'eye', at: look }], new Map());
      run(loop, 1);
      return at('eye').getWorldDirection(at('eye').position.clone()).toArray();
    };
    expect(facing('star').map((v) => Math.round(v))).toEqual([0, 0, 1]);
    expect(facing([5, 0, 0]).map((v) => Math.round(v))).toEqual([1, 0, 0]);
    expect(facing('nobody')[0]).not.toBeCloseTo(0, 3);
  });
});
