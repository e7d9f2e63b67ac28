import type { SurfaceProps } from '../surface-contract';
import { RevedEvevDashboard } from './RevedEvevDashboard';

/** The chat view as the desktop's `revedEvev` surface. */
export default function RevedEvevSurface({ onClose, registerHandle }: SurfaceProps<'revedEvev'>) {
  return <RevedEvevDashboard onClose={onClose} registerHandle={registerHandle} />;
}
