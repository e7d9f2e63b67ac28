import type { Material, Object3D, Texture } from 'three';
import { registerProbe } from '../../lib/probe-registry';
import { liveViewIn, type SceneTransform } from './scene-views';

// Test build only: what the scene views draw, read by the view's key (its data-sim-view).
// This module names three's types only, so the test entry carries none of its code.

function viewOf(key: string) {
  const host = document.querySelector(`[data-sim-view="${CSS.escape(key)}"]`);
  return host ? liveViewIn(host) : undefined;
}

const triple = (v: { x: number; y: number; z: number }): [number, number, number] => [
  v.x,
  v.y,
  v.z,
];

function transformOf(object: Object3D): SceneTransform {
  // The world position: a physics body carries its entity's position, not the group.
  object.updateWorldMatrix(true, false);
  const position = object.getWorldPosition(object.position.clone());
  const quaternion = object.getWorldQuaternion(object.quaternion.clone());
  const rotation = object.rotation.clone().setFromQuaternion(quaternion);
  return { position: triple(position), rotation: triple(rotation), scale: triple(object.scale) };
}

// Each drawn entity's transform by id; null while no scene view is drawn under `key`.
registerProbe('sim', 'simObjects', (key: string) => {
  const view = viewOf(key);
  if (!view) return null;
  return Object.fromEntries([...view.objects].map(([id, object]) => [id, transformOf(object)]));
});

// What else the view draws: whether its canvas draws yet, the physics world's steps so far and
// its gravity (null without one), the effects in the
// composer's order, the names of the floor parts present, the labels' texts once laid out
// in their font, each particle field's turn about the vertical axis, and the camera's position.
registerProbe('sim', 'simScene', (key: string) => {
  const view = viewOf(key);
  if (!view) return null;
  const floor: string[] = [];
  const labels: string[] = [];
  const particles: number[] = [];
  const camera = view.camera();
  view.scene()?.traverse((object) => {
    if (object.name.startsWith('scene-')) floor.push(object.name);
    if (object.name === 'sim-particles') particles.push(object.rotation.y);
    const text = object as { text?: unknown; textRenderInfo?: unknown };
    if (typeof text.text === 'string' && text.textRenderInfo) labels.push(text.text);
  });
  return {
    drawn: view.scene() !== null,
    steps: view.steps(),
    gravity: view.gravity(),
    effects: view.effects(),
    floor: floor.sort(),
    labels: labels.sort(),
    particles,
    camera: camera ? triple(camera.position) : null,
  };
});

// The colours of one row of the pattern texture of entity `id` (its canvas as drawn), as
// "#rrggbb" texts, one per pixel; null when it has none.
registerProbe('sim', 'simTextureRow', (key: string, id: string, y: number) => {
  const object = viewOf(key)?.objects.get(id);
  let map: Texture | null = null;
  object?.traverse((child) => {
    const material: unknown = (child as { material?: Material }).material;
    const { map: found } = (material ?? {}) as { map?: Texture | null };
    if (!map && found) map = found;
  });
  const canvas = (map as Texture | null)?.image as HTMLCanvasElement | undefined;
  const row = canvas?.getContext('2d')?.getImageData(0, y, canvas.width, 1).data;
  if (!row) return null;
  const colours: string[] = [];
  for (let i = 0; i < row.length; i += 4) {
    const rgb = [row[i], row[i + 1], row[i + 2]].map((c) => (c ?? 0).toString(16).padStart(2, '0'));
    colours.push(`#${rgb.join('')}`);
  }
  return colours;
});
