import type { SurfaceProps } from '../surface-contract';
import { NotificationCenter } from './NotificationCenter';

/** The notification center as the desktop's `notificationDashboard` surface. */
export default function NotificationCenterSurface({
  isOpen,
  onClose,
}: SurfaceProps<'notificationDashboard'>) {
  return <NotificationCenter isOpen={isOpen} onClose={onClose} />;
}
