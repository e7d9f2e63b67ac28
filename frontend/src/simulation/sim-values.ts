import { isPlainObject } from '../lib/plain-object';

/**
 * An entity, system, joint, light or scene: known fields normalized, others as given. The
 * normalizer reads and copies these records; the input's own objects are never written.
 */
export type SimRecord = Record<string, unknown>;

export type Vector3 = [number, number, number];

/** The record `value` holds, or an empty one when it is no plain object. */
export function recordOf(value: unknown): SimRecord {
  return isPlainObject(value) ? value : {};
}

/** Present means given and not null; otherwise the renderer's own default applies. */
export function isPresent(value: unknown): boolean {
  return value !== undefined && value !== null;
}

// ToNumber of the values JSON can hold: an object or a list gives no number, whatever its text.
function toNumber(value: unknown): number {
  switch (typeof value) {
    case 'number':
      return value;
    case 'boolean':
      return value ? 1 : 0;
    case 'string':
      return Number(value);
    default:
      return value === null ? 0 : Number.NaN;
  }
}

/** `value` as a number limited to lo..hi; `fallback` when it gives no finite number. */
export function clamp(value: unknown, lo: number, hi: number, fallback: number): number {
  const n = toNumber(value);
  return Math.min(hi, Math.max(lo, Number.isFinite(n) ? n : fallback));
}

/** A list as three numbers within ±limit, each missing one from `fallback`; else `fallback`. */
export function vector(value: unknown, limit: number, fallback: Vector3): Vector3 {
  if (!Array.isArray(value)) {
    return [...fallback];
  }
  const list: unknown[] = value;
  return [0, 1, 2].map((i) => clamp(list[i], -limit, limit, fallback[i] ?? 0)) as Vector3;
}

/** A finite number as it is, else `fallback`. */
export function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

export type ClampRule = readonly [lo: number, hi: number, fallback: number];

/**
 * Clamps each field of `rules` that `target` holds (present, not null) by its rule; absent
 * fields stay absent. `target` is the normalizer's own copy.
 */
export function clampPresent(target: SimRecord, rules: Readonly<Record<string, ClampRule>>): void {
  for (const [key, [lo, hi, fallback]] of Object.entries(rules)) {
    if (isPresent(target[key])) {
      target[key] = clamp(target[key], lo, hi, fallback);
    }
  }
}

/** Keeps `key` only when its value is one of `allowed`. */
export function keepIfOneOf(target: SimRecord, key: string, allowed: readonly unknown[]): void {
  if (key in target && !allowed.includes(target[key])) {
    Reflect.deleteProperty(target, key);
  }
}

/** A vector the normalizer made (three numbers) as it is; `fallback` where it made none. */
export function normalizedVector(value: unknown, fallback: Vector3): Vector3 {
  return Array.isArray(value) && value.length === 3 ? (value as Vector3) : fallback;
}
