import type { Object3D } from 'three';

/** A drawn entity's transform as probes and movers read it. */
export interface SceneTransform {
  position: [number, number, number];
  rotation: [number, number, number];
  scale: [number, number, number];
}

/**
 * What one scene view shares with its parts and with the code that moves its objects: the
 * objects registry (entity id to the group drawn for it; hidden entities are never in it) and
 * what the view reports of itself. One per view, stable for the view's life.
 */
export class SceneViewState {
  readonly objects = new Map<string, Object3D>();
  private gravityOf: (() => [number, number, number]) | null = null;
  private effectsOf: () => string[] = () => [];
  private root: Object3D | null = null;
  private eye: Object3D | null = null;
  private worldSteps = 0;

  /** The physics world's gravity while one runs, else null. */
  gravity(): [number, number, number] | null {
    return this.gravityOf?.() ?? null;
  }

  /** The screen effects in the order the composer runs them. */
  effects(): string[] {
    return this.effectsOf();
  }

  /** The scene's root, for reading what is drawn. */
  scene(): Object3D | null {
    return this.root;
  }

  /** Steps the physics world has taken since the view began. */
  steps(): number {
    return this.worldSteps;
  }

  countStep(): void {
    this.worldSteps += 1;
  }

  reportGravity(read: (() => [number, number, number]) | null): void {
    this.gravityOf = read;
  }

  reportEffects(read: () => string[]): void {
    this.effectsOf = read;
  }

  /** The camera the view draws with, once the canvas is made. */
  camera(): Object3D | null {
    return this.eye;
  }

  reportScene(root: Object3D, camera: Object3D): void {
    this.root = root;
    this.eye = camera;
  }
}

// Each live view by the element that holds its canvas; a view removes itself when it goes.
const live = new Map<Element, SceneViewState>();

export function addLiveView(element: Element, state: SceneViewState): () => void {
  live.set(element, state);
  return () => {
    live.delete(element);
  };
}

/** The live view inside `container`, if one is drawn there. */
export function liveViewIn(container: Element): SceneViewState | undefined {
  for (const [element, state] of live) {
    if (container.contains(element)) {
      return state;
    }
  }
  return undefined;
}
