import { isPlainObject } from '../lib/plain-object';
import { SIM_SPEC_LIMITS } from './sim-limits';
import {
  clamp,
  clampPresent,
  finiteOr,
  isPresent,
  vector,
  type ClampRule,
  type SimRecord,
} from './sim-values';

const JOINT_TYPES = ['revolute', 'prismatic', 'spherical', 'fixed', 'rope', 'spring'];

const JOINT_RULES: Record<string, ClampRule> = {
  length: [0, 1_000, 2],
  restLength: [0, 1_000, 1],
  stiffness: [0, 10_000_000, 1_000],
  damping: [0, 100_000, 10],
};

const MOTOR_RULES: Record<string, ClampRule> = {
  targetVel: [-1_000, 1_000, 0],
  targetPos: [-1_000, 1_000, 0],
  stiffness: [0, 10_000_000, 1],
  damping: [0, 100_000, 1],
  // Kept, though it does not drive the motor.
  maxForce: [0, 10_000_000, 0],
};

function normalizeMotor(value: SimRecord): SimRecord {
  const motor: SimRecord = {};
  for (const [key, [lo, hi, fallback]] of Object.entries(MOTOR_RULES)) {
    if (isPresent(value[key])) {
      motor[key] = clamp(value[key], lo, hi, fallback);
    }
  }
  return motor;
}

function normalizeJoint(value: SimRecord): SimRecord {
  const joint = { ...value };
  for (const key of ['anchorA', 'anchorB'] as const) {
    if (isPresent(joint[key])) {
      joint[key] = vector(joint[key], 1_000, [0, 0, 0]);
    }
  }
  if (isPresent(joint.axis)) {
    joint.axis = vector(joint.axis, 1, [0, 0, 1]);
  }
  if (Array.isArray(joint.limits)) {
    const limits: unknown[] = joint.limits;
    joint.limits = [finiteOr(limits[0], -Math.PI), finiteOr(limits[1], Math.PI)];
  } else {
    delete joint.limits;
  }
  clampPresent(joint, JOINT_RULES);
  if (isPlainObject(joint.motor)) {
    joint.motor = normalizeMotor(joint.motor);
  } else {
    delete joint.motor;
  }
  return joint;
}

/**
 * The joints among the first 200 entries of `list` that join two different physics bodies of
 * `bodies` (the ids of the top-level entities with physics) by a known type.
 */
export function normalizeJoints(
  list: readonly unknown[],
  bodies: ReadonlySet<string>,
): SimRecord[] {
  const kept: SimRecord[] = [];
  for (const element of list.slice(0, SIM_SPEC_LIMITS.joints)) {
    if (
      isPlainObject(element) &&
      JOINT_TYPES.includes(element.type as string) &&
      typeof element.bodyA === 'string' &&
      typeof element.bodyB === 'string' &&
      bodies.has(element.bodyA) &&
      bodies.has(element.bodyB) &&
      element.bodyA !== element.bodyB
    ) {
      kept.push(normalizeJoint(element));
    }
  }
  return kept;
}
