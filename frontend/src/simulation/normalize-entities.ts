import { cutText } from '../lib/cut-text';
import { isPlainObject } from '../lib/plain-object';
import { SIM_SPEC_LIMITS } from './sim-limits';
import {
  clamp,
  clampPresent,
  isPresent,
  keepIfOneOf,
  recordOf,
  vector,
  type ClampRule,
  type SimRecord,
} from './sim-values';

const MATERIAL_TYPES = [
  'standard',
  'physical',
  'basic',
  'toon',
  'phong',
  'lambert',
  'normal',
  'matcap',
] as const;
const TEXTURE_KINDS = ['checker', 'grid', 'stripes', 'dots', 'gradient', 'noise'] as const;
const SIDES = ['front', 'back', 'double'] as const;
const BODY_TYPES = ['dynamic', 'fixed', 'kinematic'] as const;
const COLLIDERS = ['ball', 'cuboid', 'hull', 'trimesh'] as const;

const MATERIAL_RULES: Record<string, ClampRule> = {
  roughness: [0, 1, 0.5],
  metalness: [0, 1, 0.1],
  opacity: [0, 1, 1],
  emissiveIntensity: [0, 20, 0],
  clearcoat: [0, 1, 0],
  clearcoatRoughness: [0, 1, 0],
  transmission: [0, 1, 0],
  sheen: [0, 1, 0],
  iridescence: [0, 1, 0],
  ior: [1, 2.5, 1.5],
  thickness: [0, 100, 0],
};

const PHYSICS_RULES: Record<string, ClampRule> = {
  mass: [0, 100_000, 1],
  linearDamping: [0, 100, 0],
  angularDamping: [0, 100, 0],
};

function normalizeMaterial(value: unknown): SimRecord {
  const material = { ...recordOf(value) };
  keepIfOneOf(material, 'type', MATERIAL_TYPES);
  clampPresent(material, MATERIAL_RULES);
  keepIfOneOf(material, 'side', SIDES);
  if ('texture' in material) {
    const texture = material.texture;
    if (isPlainObject(texture) && TEXTURE_KINDS.some((kind) => kind === texture.kind)) {
      const copy = { ...texture };
      clampPresent(copy, { scale: [1, 64, 6] });
      material.texture = copy;
    } else {
      delete material.texture;
    }
  }
  return material;
}

function normalizeTransform(value: unknown): SimRecord {
  const given = recordOf(value);
  const scale = given.scale;
  return {
    ...given,
    position: vector(given.position, 10_000, [0, 0, 0]),
    rotation: vector(given.rotation, 1_000, [0, 0, 0]),
    scale:
      typeof scale === 'number'
        ? clamp(scale, 0.001, 100, 1)
        : Array.isArray(scale)
          ? vector(scale, 100, [1, 1, 1])
          : 1,
  };
}

function normalizeLabel(value: unknown): SimRecord | undefined {
  if (!isPlainObject(value) || typeof value.text !== 'string') {
    return undefined;
  }
  const label: SimRecord = {
    ...value,
    text: cutText(value.text, SIM_SPEC_LIMITS.labelCharacters),
  };
  clampPresent(label, { size: [0.02, 10, 0.3] });
  if (isPresent(label.offset)) {
    label.offset = vector(label.offset, 100, [0, 0, 0]);
  }
  return label;
}

function normalizePhysics(value: unknown): SimRecord | undefined {
  if (!isPlainObject(value)) {
    return undefined;
  }
  const physics: SimRecord = {
    ...value,
    type: BODY_TYPES.some((t) => t === value.type) ? value.type : 'dynamic',
    restitution: clamp(value.restitution, 0, 2, 0.3),
    friction: clamp(value.friction, 0, 5, 0.8),
  };
  if (physics.collider !== false && !COLLIDERS.some((c) => c === physics.collider)) {
    // Unset: the scene view picks a collider from the shape.
    delete physics.collider;
  }
  clampPresent(physics, PHYSICS_RULES);
  return physics;
}

/** The ids of every entity kept so far, at any depth; an id is given once in a spec. */
export class EntityIds {
  private readonly taken = new Set<string>();

  has(id: unknown): boolean {
    return typeof id === 'string' && this.taken.has(id);
  }

  /**
   * `wanted` when it is a non-empty text not taken yet, else "e{index}_{depth}". Should that be
   * taken too (an earlier entity was given it by name), a counter is added, so that two
   * entities never share an id and systems and joints always find the one they name.
   */
  claim(wanted: unknown, index: number, depth: number): string {
    let id = typeof wanted === 'string' && wanted !== '' ? wanted : '';
    if (id === '' || this.taken.has(id)) {
      id = `e${index}_${depth}`;
      for (let n = 1; this.taken.has(id); n++) {
        id = `e${index}_${depth}_${n}`;
      }
    }
    this.taken.add(id);
    return id;
  }
}

function normalizeEntity(
  value: SimRecord,
  index: number,
  depth: number,
  ids: EntityIds,
): SimRecord {
  const entity: SimRecord = {
    ...value,
    id: ids.claim(value.id, index, depth),
    geo: typeof value.geo === 'string' ? value.geo : 'box',
    size: clamp(value.size, 0.01, 200, 1),
    transform: normalizeTransform(value.transform),
    material: normalizeMaterial(value.material),
  };
  if (entity.visible !== false) {
    delete entity.visible;
  }
  const label = normalizeLabel(value.label);
  if (label) {
    entity.label = label;
  } else {
    delete entity.label;
  }
  const physics = normalizePhysics(value.physics);
  if (physics) {
    entity.physics = physics;
  } else {
    delete entity.physics;
  }
  // Children are normalized after their parent took its id, depth first, so ids are given in
  // the order a reader meets the entities.
  if (Array.isArray(value.children) && depth < SIM_SPEC_LIMITS.childDepth) {
    entity.children = normalizeEntityList(
      value.children,
      SIM_SPEC_LIMITS.childrenPerEntity,
      depth + 1,
      ids,
    );
  } else {
    delete entity.children;
  }
  return entity;
}

/** The objects of `list`, at most `cap` of them, normalized at `depth`; other elements skipped. */
export function normalizeEntityList(
  list: readonly unknown[],
  cap: number,
  depth: number,
  ids: EntityIds,
): SimRecord[] {
  const kept: SimRecord[] = [];
  for (const element of list) {
    if (kept.length >= cap) {
      break;
    }
    if (isPlainObject(element)) {
      kept.push(normalizeEntity(element, kept.length, depth, ids));
    }
  }
  return kept;
}
