import { useMemo } from 'react';
import { isPlainObject } from '../../lib/plain-object';
import { registerComponent, type RegisteredNodeProps } from '../../renderer/registry';
import { lazySurface } from '../../ui/lazy-surface';
import { shapesToSpec } from './shapes-to-spec';
import type { SimulationFrameProps } from './SimulationFrame';

/**
 * A view's height is kept within this (px): a wrong or huge `height` from the assistant gives a
 * box that still fits a desktop, not one that pushes the widget off every screen.
 */
const HEIGHT_RANGE = { min: 80, max: 2_000 } as const;

function heightOf(...candidates: unknown[]): number {
  for (const candidate of candidates) {
    if (candidate === undefined || candidate === null) continue;
    const n = Number(candidate);
    if (Number.isFinite(n)) return Math.min(HEIGHT_RANGE.max, Math.max(HEIGHT_RANGE.min, n));
  }
  return 340;
}

// The frame and the engines load on first use; until then a box of the same size holds the
// place, so the widget does not jump when the scene arrives.
const SimulationFrame = lazySurface<SimulationFrameProps>(
  () => import('./SimulationFrame'),
  ({ height }) => <div className="w-full rounded-lg bg-[#0b0e1a]" style={{ height }} />,
);

function SimulationWidget({ node }: RegisteredNodeProps) {
  const spec = useMemo(() => (isPlainObject(node.spec) ? node.spec : shapesToSpec(node)), [node]);
  const scene = isPlainObject(node.spec) && isPlainObject(node.spec.scene) ? node.spec.scene : {};
  return <SimulationFrame spec={spec} height={heightOf(node.height, scene.height, 340)} />;
}

function ShapesWidget({ node }: RegisteredNodeProps) {
  const spec = useMemo(() => shapesToSpec(node), [node]);
  return (
    <SimulationFrame spec={spec} height={heightOf(node.height, 300)} showHeader title="3D Scene" />
  );
}

registerComponent('simulation', SimulationWidget);
registerComponent('scene_3d', SimulationWidget);
registerComponent('3d_scene', SimulationWidget);
registerComponent('widget_3d', ShapesWidget);
