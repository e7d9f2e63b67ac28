import { useFrame } from '@react-three/fiber';
import { useEffect, useLayoutEffect, useMemo, useRef } from 'react';
import { Matrix4, SphereGeometry, type InstancedMesh } from 'three';
import { parseColor } from '../parse-color';
import type { SimRecord } from '../sim-values';

export interface ParticleFieldProps {
  /** One "particles" entry of the normalized `systems`. */
  system: SimRecord;
  paused: boolean;
}

/** A particle's radius is kept within this: beyond it the field is a wall, not particles. */
const MAX_PARTICLE_SIZE = 100;

// Where each particle sits: uniform in a cube of edge `spread` about the origin.
function scatter(count: number, spread: number): Float32Array {
  const list = new Float32Array(count * 3);
  for (let i = 0; i < list.length; i += 1) list[i] = (Math.random() - 0.5) * spread;
  return list;
}

function positive(value: unknown, fallback: number, max: number): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0
    ? Math.min(value, max)
    : fallback;
}

/**
 * One particle field: `count` small unlit spheres scattered once per count and spread through a
 * cube of edge `spread` about the origin, drawn as one instanced mesh. Unless the view is paused
 * or `spin` is false it turns about the vertical axis by the raw frame time × `speed`: a
 * backdrop drifts at its own pace, whatever the view's speed slider says.
 */
export function ParticleField({ system, paused }: ParticleFieldProps) {
  const mesh = useRef<InstancedMesh>(null);
  const count = typeof system.count === 'number' ? Math.max(0, Math.trunc(system.count)) : 0;
  const spread = typeof system.spread === 'number' ? system.spread : 24;
  const size = positive(system.size, 0.06, MAX_PARTICLE_SIZE);
  const color = parseColor(system.color, '#ffffff').color;
  const spin = system.spin !== false;
  const speed =
    typeof system.speed === 'number' && Number.isFinite(system.speed) ? system.speed : 0.04;

  const geometry = useMemo(() => new SphereGeometry(size, 6, 6), [size]);
  useEffect(
    () => () => {
      geometry.dispose();
    },
    [geometry],
  );
  const offsets = useMemo(() => scatter(count, spread), [count, spread]);

  useLayoutEffect(() => {
    const field = mesh.current;
    if (!field) return;
    const matrix = new Matrix4();
    for (let i = 0; i < count; i += 1) {
      matrix.makeTranslation(offsets[i * 3] ?? 0, offsets[i * 3 + 1] ?? 0, offsets[i * 3 + 2] ?? 0);
      field.setMatrixAt(i, matrix);
    }
    field.instanceMatrix.needsUpdate = true;
    field.computeBoundingSphere();
  }, [offsets, count, geometry]);

  useFrame((_, delta) => {
    if (!paused && spin && mesh.current) mesh.current.rotation.y += delta * speed;
  });

  if (count === 0) {
    return null;
  }
  return (
    // Keyed by count: an instanced mesh's capacity is fixed when it is made.
    <instancedMesh
      key={count}
      ref={mesh}
      name="sim-particles"
      args={[geometry, undefined, count]}
      frustumCulled={false}
    >
      <meshBasicMaterial color={color} toneMapped={false} />
    </instancedMesh>
  );
}
