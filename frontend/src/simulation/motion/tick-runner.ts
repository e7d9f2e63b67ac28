import type { Material, Mesh, Object3D, Vector3 as Vec } from 'three';
import { parseColor } from '../parse-color';
import type { TickChange, TickEntity, TickVector } from '../sandbox/frame-protocol';
import type { FrameMover } from './mover-order';
import { ViewClock } from './view-clock';

/** Sends one tick to the frame; false when it could not be sent now. */
export type TickSender = (t: number, dt: number, entities: TickEntity[]) => boolean;

// A serial per drawn object, so the frame knows when an entity's object was replaced.
const serials = new WeakMap<Object3D, number>();
let nextSerial = 0;
function serialOf(object: Object3D): number {
  let serial = serials.get(object);
  if (serial === undefined) {
    serial = ++nextSerial;
    serials.set(object, serial);
  }
  return serial;
}

function applyVector(target: Vec, change: TickVector | undefined): void {
  if (!change) return;
  const [x, y, z] = change;
  if (x !== null) target.x = x;
  if (y !== null) target.y = y;
  if (z !== null) target.z = z;
}

// The entity's own mesh: the first mesh among its group's children (its label and children
// have their own materials).
function ownMaterial(group: Object3D): Material | undefined {
  const mesh = group.children.find((child): child is Mesh => 'isMesh' in child);
  const material = mesh?.material;
  return Array.isArray(material) ? material[0] : material;
}

interface ColouredMaterial {
  color?: { set: (colour: string) => void };
  emissive?: { set: (colour: string) => void };
  emissiveIntensity?: number;
}

/**
 * The page's side of tick code: its clock, and the scene it shows the code. Each frame that is
 * not paused it applies the changes of the code's last answer (one frame late, in its place in
 * the frame order) and sends the next tick with the registered entities' transforms. One tick
 * is in flight at a time: code that runs slow gets fewer, longer ticks (their `dt` adds up the
 * frames it missed) instead of a queue that grows without end. No tick is sent while no entity
 * is registered.
 */
export class TickRunner implements FrameMover {
  readonly clock = new ViewClock();
  private send: TickSender | null = null;
  private inFlight = false;
  private owed = 0; // s of clock time not yet handed to the code
  private pending: TickChange[] | null = null;
  private readonly objects: ReadonlyMap<string, Object3D>;

  constructor(objects: ReadonlyMap<string, Object3D>) {
    this.objects = objects;
  }

  /** Takes a new run's sender (or none); what the previous run had in flight is dropped. */
  connect(send: TickSender | null): void {
    this.send = send;
    this.inFlight = false;
    this.pending = null;
  }

  /** The code's answer to the tick in flight. */
  receive(changes: TickChange[]): void {
    this.inFlight = false;
    this.pending = changes;
  }

  frame(frameSeconds: number, paused: boolean, speed: number): void {
    if (paused) {
      return;
    }
    this.owed += this.clock.step(frameSeconds, false, speed);
    if (this.pending) {
      this.apply(this.pending);
      this.pending = null;
    }
    if (!this.send || this.inFlight) {
      return;
    }
    if (this.objects.size === 0) {
      // The scene's entities are still loading: code written against them would only fail
      // (and be switched off) before they are there, so it waits, owing them no time.
      this.owed = 0;
      return;
    }
    const entities: TickEntity[] = [];
    for (const [id, object] of this.objects) {
      const { position: p, rotation: r, scale: s } = object;
      entities.push({
        id,
        serial: serialOf(object),
        position: [p.x, p.y, p.z],
        rotation: [r.x, r.y, r.z],
        scale: [s.x, s.y, s.z],
      });
    }
    if (this.send(this.clock.t, this.owed, entities)) {
      this.inFlight = true;
      this.owed = 0;
    }
  }

  private apply(changes: readonly TickChange[]): void {
    for (const change of changes) {
      const object = this.objects.get(change.id);
      if (!object) continue;
      applyVector(object.position, change.position);
      if (change.rotation) {
        const [x, y, z] = change.rotation;
        const r = object.rotation;
        r.set(x ?? r.x, y ?? r.y, z ?? r.z);
      }
      applyVector(object.scale, change.scale);
      if (change.color === undefined && !change.emissive) continue;
      const material = ownMaterial(object) as ColouredMaterial | undefined;
      if (change.color !== undefined) {
        material?.color?.set(parseColor(change.color).color);
      }
      if (change.emissive && material?.emissive) {
        material.emissive.set(parseColor(change.emissive.color).color);
        material.emissiveIntensity = change.emissive.intensity;
      }
    }
  }
}
