import { RigidBody } from '@react-three/rapier';
import { useCallback } from 'react';
import type { Group } from 'three';
import { normalizedVector, type SimRecord, type Vector3 } from '../sim-values';
import { colliderForGeo } from './build-geometry';
import { EntityLabel } from './EntityLabel';
import { entityPosition, entityScale } from './entity-transform';
import { useEntityMaterial, useEntityShape, useEntityTexture } from './entity-resources';
import { useSceneParts } from './scene-context';

export interface SceneEntityProps {
  entity: SimRecord;
  /** Top-level entities may be physics bodies; children never are. */
  topLevel: boolean;
}

const ORIGIN: Vector3 = [0, 0, 0];

function EntityMesh({ entity }: { entity: SimRecord }) {
  const { wireframe } = useSceneParts();
  const material = (entity.material ?? {}) as SimRecord;
  const shape = useEntityShape(entity.geo, entity.size, entity.geoParams);
  const texture = useEntityTexture(material.type === 'normal' ? undefined : material.texture);
  const surface = useEntityMaterial(material, wireframe, texture);
  return <mesh castShadow receiveShadow geometry={shape} material={surface} />;
}

// The group of one entity, registered under its id while it is drawn.
function EntityGroup({ entity, atOrigin }: { entity: SimRecord; atOrigin: boolean }) {
  const { view } = useSceneParts();
  const id = entity.id as string;
  const transform = (entity.transform ?? {}) as SimRecord;
  const register = useCallback(
    (group: Group | null) => {
      if (!group) return;
      view.objects.set(id, group);
      return () => {
        if (view.objects.get(id) === group) view.objects.delete(id);
      };
    },
    [view, id],
  );
  const children = Array.isArray(entity.children) ? (entity.children as SimRecord[]) : [];
  return (
    <group
      ref={register}
      name={id}
      position={entityPosition(entity, atOrigin)}
      rotation={normalizedVector(transform.rotation, ORIGIN)}
      scale={entityScale(entity)}
    >
      <EntityMesh entity={entity} />
      {entity.label ? (
        <EntityLabel label={entity.label as SimRecord} size={entity.size as number} />
      ) : null}
      {children.map((child) => (
        <SceneEntity key={child.id as string} entity={child} topLevel={false} />
      ))}
    </group>
  );
}

function colliderOf(physics: SimRecord, geo: unknown) {
  if (physics.collider === false) return false;
  return typeof physics.collider === 'string'
    ? (physics.collider as 'ball' | 'cuboid' | 'hull' | 'trimesh')
    : colliderForGeo(geo);
}

const BODY_TYPES: Readonly<Record<string, 'fixed' | 'kinematicPosition'>> = {
  fixed: 'fixed',
  kinematic: 'kinematicPosition',
};

/** One entity of the scene: its group, or its group held by a rigid body; nothing if hidden. */
export function SceneEntity({ entity, topLevel }: SceneEntityProps) {
  const { bodies } = useSceneParts();
  if (entity.visible === false) {
    return null;
  }
  const physics = topLevel ? (entity.physics as SimRecord | undefined) : undefined;
  if (!physics) {
    return <EntityGroup entity={entity} atOrigin={false} />;
  }
  const transform = (entity.transform ?? {}) as SimRecord;
  const optional = Object.fromEntries(
    (['mass', 'linearDamping', 'angularDamping'] as const)
      .filter((key) => typeof physics[key] === 'number')
      .map((key) => [key, physics[key] as number]),
  );
  return (
    <RigidBody
      ref={bodies.of(entity.id as string)}
      type={BODY_TYPES[physics.type as string] ?? 'dynamic'}
      position={normalizedVector(transform.position, ORIGIN)}
      colliders={colliderOf(physics, entity.geo)}
      restitution={physics.restitution as number}
      friction={physics.friction as number}
      {...optional}
    >
      <EntityGroup entity={entity} atOrigin />
    </RigidBody>
  );
}
