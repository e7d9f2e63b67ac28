import { useMemo } from 'react';
import { lazySurface } from '../ui/lazy-surface';
import { normalizeSimSpec } from './normalize-sim-spec';

export interface SimulationViewProps {
  /** The spec as the assistant, a file or the library gave it: any value. */
  spec: unknown;
  paused?: boolean;
  speed?: number;
  wireframe?: boolean;
}

// The 2D hosts are chunks of their own, loaded when a spec of their engine is first shown;
// meanwhile the view shows nothing.
const P5Runtime = lazySurface(() => import('./p5/P5Runtime'), null);
const D3Runtime = lazySurface(() => import('./d3/D3Runtime'), null);
// The 3D scene view and its libraries are a chunk of their own too. A scene that cannot be
// drawn (no graphics context) throws into the caller's boundary, which says so in its words.
const SceneView = lazySurface(() => import('./scene/SceneView'), null, { ownBoundary: false });

/**
 * Draws a simulation spec with the engine it names, normalizing it once per new spec object
 * (not per frame): "p5" and "d3" in their hosts, every other engine in the 3D scene view.
 */
export function SimulationView({
  spec,
  paused = false,
  speed = 1,
  wireframe = false,
}: SimulationViewProps) {
  const normalized = useMemo(() => normalizeSimSpec(spec), [spec]);
  switch (normalized.engine) {
    case 'p5':
      return <P5Runtime spec={normalized} paused={paused} />;
    case 'd3':
      return <D3Runtime spec={normalized} />;
    default:
      return (
        <div data-testid="sim-scene" className="h-full w-full">
          <SceneView spec={normalized} paused={paused} speed={speed} wireframe={wireframe} />
        </div>
      );
  }
}
