import { SURFACE_ROWS } from '../../../../desktop/surface-registry';
import type { DesktopState } from '../../../../desktop/desktop-store';
import type { SurfaceId } from '../../../../desktop/surface-ids';
import { isShown } from '../../../../desktop/surfaces';

// The sign-in view is a native view drawn above every HTML element, but it belongs to the
// dashboard, which lies under the surface layer: whatever opens there must not be hidden by it.
const OVER_DASHBOARD: readonly SurfaceId[] = [
  ...(Object.keys(SURFACE_ROWS) as SurfaceId[]).filter(
    (id) => SURFACE_ROWS[id].placement === 'surfaceLayer',
  ),
  'notificationDashboard',
];

/** True while a surface of the surface layer, or the notification center, is open and shown. */
export function dashboardCovered(state: DesktopState): boolean {
  return OVER_DASHBOARD.some((id) => state.overlays[id] && isShown(state, id));
}
