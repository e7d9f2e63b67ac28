import { isPlainObject } from '../../lib/plain-object';
import { SIM_SPEC_LIMITS } from '../../simulation/sim-limits';

type Node = Record<string, unknown>;

const DEFAULT_SHAPE: Node = { type: 'cube', color: '0xFF007AFF', size: 1 };

const numberOr = (value: unknown, fallback: number): number =>
  value === undefined || value === null ? fallback : Number(value);

/**
 * The simulation description of a node that lists shapes instead of carrying a `spec`: one entity per
 * shape (one blue cube when it lists none) on a dark stage with a grid, three lights and a
 * camera that circles slowly unless the node's `autoRotate` is false. The normalizer checks
 * every value afterwards, so a shape's odd field is handled there, like any description's.
 */
export function shapesToSpec(node: Node): Node {
  const listed = Array.isArray(node.shapes) ? (node.shapes as unknown[]) : [];
  // Only as many as a scene draws: a longer list makes no more entities.
  const shapes =
    listed.length > 0 ? listed.slice(0, SIM_SPEC_LIMITS.topLevelEntities) : [DEFAULT_SHAPE];
  return {
    version: 1,
    engine: 'three',
    systems: [],
    scene: {
      background: '0xFF0B0E1A',
      camera: { position: [0, 1.5, 5], fov: 45 },
      grid: true,
      controls: { orbit: true, zoom: true, pan: false, autoRotate: node.autoRotate !== false },
      lights: [
        { type: 'ambient', intensity: 0.5 },
        { type: 'directional', position: [5, 6, 5], intensity: 1.2 },
        { type: 'point', position: [-5, -3, -5], intensity: 0.4 },
      ],
      post: [],
    },
    entities: shapes.map((given, i) => {
      const shape = isPlainObject(given) ? given : {};
      return {
        id: `s${i}`,
        // eslint-disable-next-line @typescript-eslint/no-base-to-string -- a shape name as text, whatever came
        geo: shape.type === undefined || shape.type === null ? 'cube' : String(shape.type),
        size: numberOr(shape.size, 1),
        material: {
          color: shape.color ?? '0xFF007AFF',
          wireframe: Boolean(node.wireframe) || Boolean(shape.wireframe),
          roughness: 0.4,
          metalness: 0.25,
        },
        transform: {
          position: [numberOr(shape.x, 0), numberOr(shape.y, 0), numberOr(shape.z, 0)],
        },
      };
    }),
  };
}
