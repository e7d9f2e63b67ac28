import type { SurfaceProps } from '../../desktop/surface-registry';
import { RevedEvevDashboard } from './RevedEvevDashboard';

/** The chat view as the desktop's `revedEvev` surface. */
export default function RevedEvevSurface({ onClose }: SurfaceProps) {
  return <RevedEvevDashboard onClose={onClose} />;
}
