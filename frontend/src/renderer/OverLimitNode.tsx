import { useEffect } from 'react';
import { recordFailure } from '../lib/render-telemetry';
import { RenderErrorBox } from './RenderErrorBox';
import { TREE_LIMIT_REASONS, type TreeLimit } from './tree-limits';

export interface OverLimitNodeProps {
  limit: TreeLimit;
  /** The tree that passed the limit; a new tree is counted afresh. */
  tree: unknown;
}

/**
 * A tree over one of the renderer's limits, drawn as the failure view with
 * its reason instead of being drawn (a deep or huge tree would freeze or
 * crash the engine). Counted once per tree in the telemetry.
 */
export function OverLimitNode({ limit, tree }: OverLimitNodeProps) {
  useEffect(() => {
    recordFailure('validator', limit);
  }, [limit, tree]);
  return <RenderErrorBox reason={`Not drawn: ${TREE_LIMIT_REASONS[limit]}.`} />;
}
