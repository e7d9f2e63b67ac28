import { cutText } from '../lib/cut-text';
import { isPlainObject } from '../lib/plain-object';
import { EntityIds, normalizeEntityList } from './normalize-entities';
import { normalizeJoints } from './normalize-joints';
import { normalizeScene } from './normalize-scene';
import { normalizeSystems } from './normalize-systems';
import type { SimSpec } from './sim-spec';
import { SIM_SPEC_LIMITS } from './sim-limits';
import { clamp, clampPresent, recordOf, type SimRecord } from './sim-values';

export const SIM_ENGINES = ['three', 'p5', 'd3', 'pixi', 'custom'] as const;

const CODE_KEYS = ['tick', 'sketch', 'draw', 'script'] as const;
const SOLVERS = ['nbody', 'ode', 'spring_mass', 'projectile', 'lorenz', 'cloth', 'custom'];

function normalizeCode(value: unknown): SimSpec['code'] {
  if (!isPlainObject(value)) {
    return null;
  }
  const code: Partial<Record<(typeof CODE_KEYS)[number], string>> = {};
  for (const key of CODE_KEYS) {
    const piece = value[key];
    if (typeof piece === 'string' && piece !== '') {
      code[key] = cutText(piece, SIM_SPEC_LIMITS.codeCharacters);
    }
  }
  return Object.keys(code).length > 0 ? code : null;
}

function normalizeStream(value: unknown): SimRecord | null {
  if (!isPlainObject(value)) {
    return null;
  }
  const stream: SimRecord = {
    ...value,
    solver: SOLVERS.includes(value.solver as string) ? value.solver : 'ode',
    dt: clamp(value.dt, 0.00001, 1, 0.016),
    fps: clamp(value.fps, 1, 120, 30),
    params: isPlainObject(value.params) ? value.params : {},
  };
  clampPresent(stream, { duration: [0, 10_000, 0] });
  if (typeof stream.code === 'string') {
    stream.code = cutText(stream.code, SIM_SPEC_LIMITS.codeCharacters);
  } else {
    delete stream.code;
  }
  return stream;
}

function listOf(value: unknown): readonly unknown[] {
  return Array.isArray(value) ? (value as unknown[]) : [];
}

/**
 * The spec every renderer draws: defaults filled, every number in its range, unknown kinds and
 * references to missing things dropped, every list capped. Any value is accepted (what is not
 * an object counts as an empty one), nothing is thrown, and `input` is never changed: objects
 * the rules touch are copies, the others are carried over as they are.
 */
export function normalizeSimSpec(input: unknown): SimSpec {
  const given = recordOf(input);
  const ids = new EntityIds();
  const entities = normalizeEntityList(
    listOf(given.entities),
    SIM_SPEC_LIMITS.topLevelEntities,
    0,
    ids,
  );
  const bodies = new Set(entities.filter((e) => 'physics' in e).map((e) => e.id as string));
  return {
    ...given,
    version: given.version ?? 1,
    engine: SIM_ENGINES.find((e) => e === given.engine) ?? 'three',
    code: normalizeCode(given.code),
    entities,
    systems: normalizeSystems(listOf(given.systems), ids),
    joints: normalizeJoints(listOf(given.joints), bodies),
    scene: normalizeScene(given.scene),
    stream: normalizeStream(given.stream),
    controls: Array.isArray(given.controls) ? (given.controls as unknown[]) : [],
  };
}
