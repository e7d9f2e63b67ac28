import type { ComponentType } from 'react';
import type { SurfaceId } from './surface-ids';

/** Where a surface stacks: a raisable band above its base, or a fixed level of its own. */
export type SurfaceStacking = { raisable: true; base: number } | { raisable: false; level: number };

/** What the desktop hands every surface's component; each surface issue widens its own. */
export interface SurfaceProps {
  id: SurfaceId;
  zIndex: number;
  onClose: () => void;
  onFocus: () => void;
}

export interface SurfaceEntry {
  stacking: SurfaceStacking;
  /** The surface's component (eager or through `lazySurface`); none draws its empty holder. */
  component?: ComponentType<SurfaceProps>;
}

// Until a surface's own panel lands, its fixed level is the panels' common one.
const PANEL = { raisable: false, level: 50 } as const;

/**
 * The surfaces drawn in the desktop's surface layer (layer 5), in drawing
 * order; the chat and the agents dashboard live inside the widget layer and
 * the notification center below the desktop frame, so they are not here.
 */
export const SURFACES: readonly (readonly [SurfaceId, SurfaceEntry])[] = [
  ['controlCenter', { stacking: PANEL }],
  ['clipboardHistory', { stacking: PANEL }],
  ['powerMenu', { stacking: PANEL }],
  ['screenshotTool', { stacking: PANEL }],
  ['appLauncher', { stacking: PANEL }],
  ['simulationStudio', { stacking: { raisable: true, base: 40 } }],
  ['codeStudio', { stacking: { raisable: true, base: 40 } }],
  ['browserApp', { stacking: { raisable: true, base: 40 } }],
  ['agentMap', { stacking: { raisable: true, base: 40 } }],
  ['terminal', { stacking: { raisable: true, base: 25 } }],
  ['filePreview', { stacking: { raisable: true, base: 30 } }],
  ['fileExplorer', { stacking: { raisable: true, base: 25 } }],
];
