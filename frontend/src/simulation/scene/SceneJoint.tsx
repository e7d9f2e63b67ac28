import {
  useFixedJoint,
  usePrismaticJoint,
  useRevoluteJoint,
  useRopeJoint,
  useSphericalJoint,
  useSpringJoint,
  type RapierRigidBody,
} from '@react-three/rapier';
import { useEffect, type RefObject } from 'react';
import { normalizedVector, finiteOr, type SimRecord, type Vector3 } from '../sim-values';
import { useSceneParts } from './scene-context';

export interface SceneJointProps {
  /** A normalized joint: a known type between two different bodies of the scene. */
  joint: SimRecord;
}

type Body = RefObject<RapierRigidBody>;
interface JointPartProps {
  a: Body;
  b: Body;
  joint: SimRecord;
}

// What hinges and sliders share once they exist: limits and a motor.
interface Drivable {
  setLimits(lower: number, upper: number): void;
  configureMotorVelocity(targetVel: number, factor: number): void;
  configureMotorPosition(targetPos: number, stiffness: number, damping: number): void;
}

const ZERO: Vector3 = [0, 0, 0];
const IDENTITY: [number, number, number, number] = [0, 0, 0, 1];

const anchors = (joint: SimRecord): [Vector3, Vector3] => [
  normalizedVector(joint.anchorA, ZERO),
  normalizedVector(joint.anchorB, ZERO),
];

function useLimitsAndMotor(handle: RefObject<Drivable | undefined>, joint: SimRecord): void {
  const limits = joint.limits as [number, number] | undefined;
  const motor = joint.motor as SimRecord | undefined;
  useEffect(() => {
    const driven = handle.current;
    if (!driven) return;
    // The engine may refuse a value for the joint it has; the joint then goes without it.
    try {
      if (limits) driven.setLimits(limits[0], limits[1]);
      if (motor && typeof motor.targetVel === 'number') {
        driven.configureMotorVelocity(motor.targetVel, finiteOr(motor.damping, 1));
      } else if (motor && typeof motor.targetPos === 'number') {
        driven.configureMotorPosition(
          motor.targetPos,
          finiteOr(motor.stiffness, 1),
          finiteOr(motor.damping, 0.5),
        );
      }
    } catch {
      // Ignored, as above.
    }
  }, [handle, limits, motor]);
}

function Revolute({ a, b, joint }: JointPartProps) {
  const [anchorA, anchorB] = anchors(joint);
  const handle = useRevoluteJoint(a, b, [
    anchorA,
    anchorB,
    normalizedVector(joint.axis, [0, 0, 1]),
  ]);
  useLimitsAndMotor(handle, joint);
  return null;
}

function Prismatic({ a, b, joint }: JointPartProps) {
  const [anchorA, anchorB] = anchors(joint);
  const handle = usePrismaticJoint(a, b, [
    anchorA,
    anchorB,
    normalizedVector(joint.axis, [1, 0, 0]),
  ]);
  useLimitsAndMotor(handle, joint);
  return null;
}

function Spherical({ a, b, joint }: JointPartProps) {
  useSphericalJoint(a, b, anchors(joint));
  return null;
}

function Weld({ a, b, joint }: JointPartProps) {
  const [anchorA, anchorB] = anchors(joint);
  useFixedJoint(a, b, [anchorA, IDENTITY, anchorB, IDENTITY]);
  return null;
}

function Rope({ a, b, joint }: JointPartProps) {
  useRopeJoint(a, b, [...anchors(joint), finiteOr(joint.length, 2)]);
  return null;
}

function Spring({ a, b, joint }: JointPartProps) {
  useSpringJoint(a, b, [
    ...anchors(joint),
    finiteOr(joint.restLength, 1),
    finiteOr(joint.stiffness, 1_000),
    finiteOr(joint.damping, 10),
  ]);
  return null;
}

const PARTS = {
  revolute: Revolute,
  prismatic: Prismatic,
  spherical: Spherical,
  fixed: Weld,
  rope: Rope,
  spring: Spring,
} as const;

/** One joint between two bodies of the view, found in its bodies map by id. */
export function SceneJoint({ joint }: SceneJointProps) {
  const { bodies } = useSceneParts();
  const Part = PARTS[joint.type as keyof typeof PARTS];
  const a = bodies.of(joint.bodyA as string) as Body;
  const b = bodies.of(joint.bodyB as string) as Body;
  return <Part a={a} b={b} joint={joint} />;
}
