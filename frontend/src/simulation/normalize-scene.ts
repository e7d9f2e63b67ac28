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

const LIGHT_TYPES = ['ambient', 'directional', 'point', 'hemisphere', 'spot', 'rectarea'];
const EFFECTS = ['bloom', 'ssao', 'dof', 'vignette'];
const TONE_MAPPINGS = ['none', 'linear', 'reinhard', 'cineon', 'aces'];

const LIGHT_RULES: Record<string, ClampRule> = {
  distance: [0, 10_000, 0],
  decay: [0, 4, 2],
  angle: [0, Math.PI / 2, Math.PI / 6],
  penumbra: [0, 1, 0.3],
  width: [0, 1_000, 4],
  height: [0, 1_000, 4],
};

const FOG_RULES: Record<string, ClampRule> = {
  near: [0, 10_000, 8],
  far: [0, 10_000, 40],
  density: [0, 1, 0.04],
};

// Rebuilt from the given camera's known keys only.
function normalizeCamera(value: unknown): SimRecord {
  const given = recordOf(value);
  const camera: SimRecord = {
    position: vector(given.position, 10_000, [4, 3, 7]),
    fov: clamp(given.fov, 10, 140, 50),
    type: given.type === 'orthographic' ? 'orthographic' : 'perspective',
  };
  if (Array.isArray(given.target)) {
    camera.target = vector(given.target, 10_000, [0, 0, 0]);
  }
  if (isPresent(given.zoom)) {
    camera.zoom = clamp(given.zoom, 1, 1_000, 60);
  }
  return camera;
}

function normalizeLights(list: readonly unknown[]): SimRecord[] {
  const kept: SimRecord[] = [];
  for (const element of list) {
    if (kept.length >= SIM_SPEC_LIMITS.lights) {
      break;
    }
    if (!isPlainObject(element) || !LIGHT_TYPES.includes(element.type as string)) {
      continue;
    }
    const light: SimRecord = { ...element, intensity: clamp(element.intensity, 0, 100, 1) };
    if (isPresent(light.position)) {
      light.position = vector(light.position, 10_000, [5, 8, 5]);
    }
    clampPresent(light, LIGHT_RULES);
    kept.push(light);
  }
  return kept;
}

function normalizeEffects(value: unknown): string[] {
  if (!Array.isArray(value)) {
    return [];
  }
  const list: unknown[] = value;
  const named = list.filter((e): e is string => EFFECTS.includes(e as string));
  return [...new Set(named)].slice(0, SIM_SPEC_LIMITS.effects);
}

function isColourValue(value: unknown): boolean {
  return typeof value === 'string' || typeof value === 'number';
}

/** The scene: always an object, its camera rebuilt, its lists filtered and capped. */
export function normalizeScene(value: unknown): SimRecord {
  const scene: SimRecord = {
    ...recordOf(value),
  };
  scene.camera = normalizeCamera(scene.camera);
  // A lights value that is no list means no lights to the scene view: it stays as it is.
  if (Array.isArray(scene.lights)) {
    scene.lights = normalizeLights(scene.lights);
  }
  scene.post = normalizeEffects(scene.post);
  if (isPlainObject(scene.fog)) {
    const fog: SimRecord = { ...scene.fog, type: scene.fog.type === 'exp2' ? 'exp2' : 'linear' };
    clampPresent(fog, FOG_RULES);
    scene.fog = fog;
  } else {
    delete scene.fog;
  }
  keepIfOneOf(scene, 'toneMapping', TONE_MAPPINGS);
  clampPresent(scene, { exposure: [0, 5, 1] });
  if (
    'backgroundGradient' in scene &&
    !(
      Array.isArray(scene.backgroundGradient) &&
      scene.backgroundGradient.length === 2 &&
      (scene.backgroundGradient as unknown[]).every(isColourValue)
    )
  ) {
    delete scene.backgroundGradient;
  }
  if (scene.ground !== true) {
    delete scene.ground;
  }
  return scene;
}
