import type { FrameRun, FrameRunContext } from '../sandbox/frame-program';

/**
 * Per-frame tick code inside a sandbox frame (self-contained: see frame-program.ts). The code
 * is compiled once per run with the parameters `api`, `t` and `dt` and guarded under
 * "sim/tick" (off after its third failure, reported once). The page owns the clock and the
 * scene: each of its ticks brings `t`, `dt` and the registered entities' transforms, the code
 * runs once with `this` = its state object on copies of them, and the frame answers with what
 * the code changed (components it left alone as null, colours as set), which the page applies.
 *
 * The `api` offers `state`, `get(id)` (a handle, or null for an id that is not registered),
 * `all()` and `count`. A handle has `id`, `position`, `rotation` and `scale` (objects with `x`,
 * `y`, `z` and `set(x, y, z)`), `setColor(colour)` and `setEmissive(colour, intensity = 1)`;
 * handles are kept per id, made anew when the entity's drawn object was replaced, and dropped
 * once the entity is gone.
 */
export function runTickCode(context: FrameRunContext, input: unknown): FrameRun {
  const given = input as { code?: unknown } | null;
  const compiled = context.compileSandboxed(given?.code, ['api', 't', 'dt']);
  if (!compiled) {
    if (typeof given?.code === 'string' && given.code.trim() !== '') {
      context.show('syntax');
    }
    return { stop: () => undefined };
  }
  interface Vec {
    x: number;
    y: number;
    z: number;
    set: (x: number, y: number, z: number) => Vec;
  }
  interface Entry {
    serial: number;
    handle: Record<string, unknown>;
    position: Vec;
    rotation: Vec;
    scale: Vec;
    sent: number[];
    color?: string;
    emissive?: { color: string; intensity: number };
  }
  const vec = (): Vec => {
    const v: Vec = {
      x: 0,
      y: 0,
      z: 0,
      set(x, y, z) {
        v.x = x;
        v.y = y;
        v.z = z;
        return v;
      },
    };
    return v;
  };
  const entries = new Map<string, Entry>();
  const make = (id: string, serial: number): Entry => {
    const entry: Entry = {
      serial,
      handle: {},
      position: vec(),
      rotation: vec(),
      scale: vec(),
      sent: [],
    };
    entry.handle = {
      id,
      position: entry.position,
      rotation: entry.rotation,
      scale: entry.scale,
      setColor(colour: unknown) {
        entry.color = String(colour);
      },
      setEmissive(colour: unknown, intensity?: unknown) {
        entry.emissive = {
          color: String(colour),
          intensity: intensity === undefined ? 1 : Number(intensity),
        };
      },
    };
    return entry;
  };
  const state: Record<string, unknown> = {};
  const api = {
    state,
    count: 0,
    get(id: unknown) {
      const entry = typeof id === 'string' ? entries.get(id) : undefined;
      return entry ? entry.handle : null;
    },
    all() {
      return [...entries.values()].map((entry) => entry.handle);
    },
  };
  const code = context.guardRuntime(compiled, 'sim/tick', 3);
  let told = false;
  const read = (list: unknown, at: number): number => {
    const value = Array.isArray(list) ? (list as unknown[])[at] : undefined;
    return typeof value === 'number' ? value : 0;
  };
  // Each component the code changed, null for the others; undefined when it changed none.
  const changedOf = (v: Vec, sent: number[], from: number) => {
    const parts = [v.x, v.y, v.z].map((value, i) => (value === sent[from + i] ? null : value));
    return parts.some((value) => value !== null) ? parts : undefined;
  };
  return {
    stop: () => undefined,
    tick(t, dt, list) {
      const seen = new Set<string>();
      for (const item of Array.isArray(list) ? (list as unknown[]) : []) {
        const { id, serial, position, rotation, scale } = (item ?? {}) as Record<string, unknown>;
        if (typeof id !== 'string') continue;
        let entry = entries.get(id);
        if (!entry || entry.serial !== serial) {
          entry = make(id, typeof serial === 'number' ? serial : 0);
          entries.set(id, entry);
        }
        entry.position.set(read(position, 0), read(position, 1), read(position, 2));
        entry.rotation.set(read(rotation, 0), read(rotation, 1), read(rotation, 2));
        entry.scale.set(read(scale, 0), read(scale, 1), read(scale, 2));
        const r = entry.rotation;
        const s = entry.scale;
        const p = entry.position;
        entry.sent = [p.x, p.y, p.z, r.x, r.y, r.z, s.x, s.y, s.z];
        seen.add(id);
      }
      for (const id of [...entries.keys()]) {
        if (!seen.has(id)) entries.delete(id);
      }
      api.count = entries.size;
      code.call(state, api, t, dt);
      const changes: unknown[] = [];
      for (const [id, entry] of entries) {
        const change: Record<string, unknown> = { id };
        const position = changedOf(entry.position, entry.sent, 0);
        const rotation = changedOf(entry.rotation, entry.sent, 3);
        const scale = changedOf(entry.scale, entry.sent, 6);
        if (position) change.position = position;
        if (rotation) change.rotation = rotation;
        if (scale) change.scale = scale;
        if (entry.color !== undefined) change.color = entry.color;
        if (entry.emissive) change.emissive = entry.emissive;
        entry.color = undefined;
        entry.emissive = undefined;
        if (Object.keys(change).length > 1) changes.push(change);
      }
      // An answer every tick, changes or not: the page sends the next tick only after it.
      context.changed(changes);
      if (!told) {
        told = true;
        context.drawn();
      }
    },
  };
}
