import { Vector3 as Vec, type Object3D } from 'three';
import { entityPosition, entityScale } from '../scene/entity-transform';
import type { SimRecord, Vector3 } from '../sim-values';
import { ViewClock } from './view-clock';

/** Where the description puts an entity's drawn group: what displacing behaviours swing about. */
export interface RestTransform {
  position: Vector3;
  scale: Vector3;
}

const AXIS_INDEX = { x: 0, y: 1, z: 2 } as const;
type Axis = keyof typeof AXIS_INDEX;

function axisOf(system: SimRecord, fallback: Axis): Axis {
  return system.axis === 'x' || system.axis === 'y' || system.axis === 'z' ? system.axis : fallback;
}

function num(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

/**
 * Every entity's rest transform by id, children included: the values the description gives the
 * groups as drawn (a group inside a physics body sits at its body's origin).
 */
export function restTransforms(entities: readonly SimRecord[]): Map<string, RestTransform> {
  const rests = new Map<string, RestTransform>();
  const visit = (entity: SimRecord, topLevel: boolean) => {
    if (typeof entity.id !== 'string') return;
    const inBody = topLevel && 'physics' in entity;
    rests.set(entity.id, { position: entityPosition(entity, inBody), scale: entityScale(entity) });
    if (Array.isArray(entity.children)) {
      for (const child of entity.children as SimRecord[]) visit(child, false);
    }
  };
  for (const entity of entities) visit(entity, true);
  return rests;
}

// What one behaviour entry keeps between frames; made the first time the entry runs.
interface BehaviourRecord {
  base?: number;
  baseScale?: Vector3;
  bases?: Map<string, number>;
  velocities?: Map<string, Vec>;
}

const scratch = new Vec();
const centre = new Vec();

/**
 * The declarative behaviours of a description's `systems`, applied to the objects registry every frame
 * in list order on the loop's own clock. Entries whose object is not registered do nothing that
 * frame; types the loop does not know are left to other movers.
 *
 * The bases of the displacing behaviours ("float", "pulse", "oscillate", "wave") come from the
 * description's rest transforms, not from the objects' current values: a new description object (every edit)
 * gives fresh records, and reading bases off displaced objects would make them drift a little
 * with each edit.
 */
export class BehaviourLoop {
  readonly clock = new ViewClock();
  private systems: readonly SimRecord[] = [];
  private rests: ReadonlyMap<string, RestTransform> = new Map();
  private records: BehaviourRecord[] = [];
  private readonly objects: ReadonlyMap<string, Object3D>;

  constructor(objects: ReadonlyMap<string, Object3D>) {
    this.objects = objects;
  }

  /** Takes a new description's systems and rest transforms; every entry starts a fresh record. */
  setSpec(systems: readonly SimRecord[], rests: ReadonlyMap<string, RestTransform>): void {
    this.systems = systems;
    this.rests = rests;
    this.records = [];
  }

  frame(frameSeconds: number, paused: boolean, speed: number): void {
    if (paused) {
      return;
    }
    const dt = this.clock.step(frameSeconds, false, speed);
    const t = this.clock.t;
    this.systems.forEach((system, index) => {
      this.apply(system, (this.records[index] ??= {}), t, dt);
    });
  }

  private restPosition(id: string, object: Object3D, axis: number): number {
    return this.rests.get(id)?.position[axis] ?? object.position.getComponent(axis);
  }

  private centreOf(system: SimRecord): Vec {
    const around = typeof system.around === 'string' ? this.objects.get(system.around) : undefined;
    if (around) {
      return centre.copy(around.position);
    }
    const given = Array.isArray(system.center) ? (system.center as unknown[]) : [];
    return centre.set(num(given[0], 0), num(given[1], 0), num(given[2], 0));
  }

  private apply(system: SimRecord, record: BehaviourRecord, t: number, dt: number): void {
    const speed = num(system.speed, 1);
    const target = typeof system.target === 'string' ? this.objects.get(system.target) : undefined;
    const id = system.target as string;
    switch (system.type) {
      case 'spin':
        if (target) target.rotation[axisOf(system, 'y')] += dt * speed * Math.PI;
        break;
      case 'orbit': {
        if (!target) break;
        const s = t * speed + num(system.phase, 0);
        const radius = num(system.radius, 3);
        const c = Math.cos(s) * radius;
        const n = Math.sin(s) * radius;
        const h = num(system.height, 0);
        const at = this.centreOf(system);
        if (system.axis === 'z') target.position.set(at.x + c, at.y + n, at.z + h);
        else if (system.axis === 'x') target.position.set(at.x + h, at.y + c, at.z + n);
        else target.position.set(at.x + c, at.y + h, at.z + n);
        break;
      }
      case 'float':
        if (!target) break;
        record.base ??= this.restPosition(id, target, 1);
        target.position.y = record.base + Math.sin(t * speed) * num(system.amplitude, 0.3);
        break;
      case 'pulse':
      case 'scaleOsc': {
        if (!target) break;
        const base = (record.baseScale ??= this.rests.get(id)?.scale ?? [
          target.scale.x,
          target.scale.y,
          target.scale.z,
        ]);
        const k = 1 + Math.sin(t * speed) * num(system.amplitude, 0.15);
        target.scale.set(base[0] * k, base[1] * k, base[2] * k);
        break;
      }
      case 'oscillate': {
        if (!target) break;
        const axis = AXIS_INDEX[axisOf(system, 'x')];
        record.base ??= this.restPosition(id, target, axis);
        const value = record.base + Math.sin(t * speed) * num(system.amplitude, 1);
        target.position.setComponent(axis, value);
        break;
      }
      case 'wave':
        this.wave(system, record, t, speed);
        break;
      case 'attractor':
        this.attract(system, record, dt);
        break;
      case 'lookAt':
        if (target) this.lookAt(system, target);
        break;
      default:
        break;
    }
  }

  private wave(system: SimRecord, record: BehaviourRecord, t: number, speed: number): void {
    const targets = Array.isArray(system.targets) ? (system.targets as unknown[]) : [];
    const axis = AXIS_INDEX[axisOf(system, 'y')];
    const phaseStep = num(system.phaseStep, 0.5);
    const amplitude = num(system.amplitude, 0.5);
    const bases = (record.bases ??= new Map<string, number>());
    // The phase counts every listed id, so an entity missing from the registry leaves its
    // place in the wave rather than shifting the ones after it.
    targets.forEach((id, i) => {
      if (typeof id !== 'string') return;
      const object = this.objects.get(id);
      if (!object) return;
      let base = bases.get(id);
      if (base === undefined) {
        base = this.restPosition(id, object, axis);
        bases.set(id, base);
      }
      object.position.setComponent(axis, base + Math.sin(t * speed + i * phaseStep) * amplitude);
    });
  }

  private attract(system: SimRecord, record: BehaviourRecord, dt: number): void {
    const targets = Array.isArray(system.targets) ? (system.targets as unknown[]) : [];
    const strength = num(system.strength, 1);
    const softening = num(system.softening, 0.5);
    const velocities = (record.velocities ??= new Map<string, Vec>());
    const at = this.centreOf(system);
    for (const id of targets) {
      if (typeof id !== 'string') continue;
      const object = this.objects.get(id);
      if (!object) continue;
      let velocity = velocities.get(id);
      if (!velocity) {
        velocity = new Vec();
        velocities.set(id, velocity);
      }
      const d = scratch.subVectors(at, object.position);
      const lengthSq = d.lengthSq();
      if (lengthSq > 0) {
        const pull = (strength / Math.max(lengthSq, softening * softening)) * dt;
        velocity.addScaledVector(d.normalize(), pull);
      }
      object.position.addScaledVector(velocity, dt);
    }
  }

  private lookAt(system: SimRecord, target: Object3D): void {
    if (typeof system.at === 'string') {
      const other = this.objects.get(system.at);
      if (!other) return;
      other.getWorldPosition(scratch);
    } else if (Array.isArray(system.at)) {
      const at = system.at as unknown[];
      scratch.set(num(at[0], 0), num(at[1], 0), num(at[2], 0));
    } else {
      scratch.set(0, 0, 0);
    }
    target.lookAt(scratch);
  }
}
