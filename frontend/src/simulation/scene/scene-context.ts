import type { RapierRigidBody } from '@react-three/rapier';
import { createContext, createRef, useContext, type RefObject } from 'react';
import type { SceneViewState } from './scene-views';

/** Entity id to the handle of its rigid body; one per view. */
export class BodyHandles {
  private readonly handles = new Map<string, RefObject<RapierRigidBody | null>>();

  /** The handle of `id`, made on first request by its body or by a joint that names it. */
  of(id: string): RefObject<RapierRigidBody | null> {
    let handle = this.handles.get(id);
    if (!handle) {
      handle = createRef<RapierRigidBody | null>();
      this.handles.set(id, handle);
    }
    return handle;
  }
}

export interface SceneParts {
  view: SceneViewState;
  bodies: BodyHandles;
  wireframe: boolean;
  /** The view's pause switch and speed, for the parts that move objects frame by frame. */
  paused: boolean;
  speed: number;
}

export const SceneContext = createContext<SceneParts | null>(null);

/** The parts of the scene view that draws the caller. */
export function useSceneParts(): SceneParts {
  const parts = useContext(SceneContext);
  if (!parts) {
    throw new Error('a scene part is drawn outside a scene view');
  }
  return parts;
}
