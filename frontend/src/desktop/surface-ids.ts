import { SURFACE_IDS, type SurfaceId } from '../surfaces/surface-contract';

export { SURFACE_IDS };
export type { PreviewFile, SurfaceId } from '../surfaces/surface-contract';

export type Overlays = Readonly<Record<SurfaceId, boolean>>;

export const closedOverlays = (): Overlays =>
  Object.fromEntries(SURFACE_IDS.map((id) => [id, false])) as Record<SurfaceId, boolean>;

/** The surfaces an agent command may open and close: all but the power menu. */
export const COMMANDABLE: ReadonlySet<string> = new Set<SurfaceId>(
  SURFACE_IDS.filter((id) => id !== 'powerMenu'),
);
