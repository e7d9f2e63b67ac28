import { isPlainObject } from '../lib/plain-object';
import type { EntityIds } from './normalize-entities';
import { SIM_SPEC_LIMITS } from './sim-limits';
import {
  clampPresent,
  finiteOr,
  isPresent,
  keepIfOneOf,
  vector,
  type ClampRule,
  type SimRecord,
} from './sim-values';

const SINGLE_TARGET = ['spin', 'orbit', 'float', 'pulse', 'scaleOsc', 'oscillate', 'lookAt'];
const GROUP_TARGETS = ['wave', 'attractor'];
const AXES = ['x', 'y', 'z'] as const;

const SYSTEM_RULES: Record<string, ClampRule> = {
  speed: [-100, 100, 1],
  radius: [0, 10_000, 3],
  amplitude: [0, 10_000, 0.3],
  height: [-10_000, 10_000, 0],
  phaseStep: [-100, 100, 0.5],
  strength: [0, 10_000, 1],
  softening: [0.01, 1_000, 0.5],
  spread: [0, 10_000, 20],
};

/** What asks for particles when it names no count of its own. */
const DEFAULT_PARTICLE_COUNT = 500;

// The system with its references checked, or nothing when it is dropped.
function checkReferences(system: SimRecord, ids: EntityIds): SimRecord | undefined {
  const type = system.type as string;
  if (SINGLE_TARGET.includes(type) && !ids.has(system.target)) {
    return undefined;
  }
  const copy = { ...system };
  if (GROUP_TARGETS.includes(type)) {
    const targets: unknown[] = Array.isArray(system.targets) ? system.targets : [];
    copy.targets = targets.filter((t) => ids.has(t));
    if ((copy.targets as unknown[]).length === 0) {
      return undefined;
    }
  }
  if ('around' in copy && !ids.has(copy.around)) {
    // It orbits its `center` instead.
    delete copy.around;
  }
  if (typeof copy.at === 'string' && !ids.has(copy.at)) {
    delete copy.at;
  }
  return copy;
}

function normalizeFields(system: SimRecord): void {
  clampPresent(system, SYSTEM_RULES);
  if (isPresent(system.phase)) {
    system.phase = finiteOr(system.phase, 0);
  }
  if (isPresent(system.center)) {
    system.center = vector(system.center, 10_000, [0, 0, 0]);
  }
  if (isPresent(system.gravity)) {
    system.gravity = vector(system.gravity, 1_000, [0, -9.81, 0]);
  }
  keepIfOneOf(system, 'axis', AXES);
}

/**
 * The systems that survive their checks, at most 200. "particles" systems share one budget of
 * particles in list order: each takes what it asks for, as far as the budget still allows.
 */
export function normalizeSystems(list: readonly unknown[], ids: EntityIds): SimRecord[] {
  const kept: SimRecord[] = [];
  let budget = SIM_SPEC_LIMITS.particles;
  for (const element of list) {
    if (kept.length >= SIM_SPEC_LIMITS.systems) {
      break;
    }
    if (!isPlainObject(element) || typeof element.type !== 'string') {
      continue;
    }
    const system = checkReferences(element, ids);
    if (!system) {
      continue;
    }
    normalizeFields(system);
    if (system.type === 'particles') {
      const asked =
        typeof system.count === 'number' && !Number.isNaN(system.count)
          ? Math.trunc(system.count)
          : DEFAULT_PARTICLE_COUNT;
      const count = Math.min(budget, Math.max(0, asked));
      system.count = count;
      budget -= count;
    }
    kept.push(system);
  }
  return kept;
}
