import { ErrorBoundary } from '../components/ErrorBoundary';
import { useStore } from '../lib/store';
import { NotificationCenter } from '../surfaces/notifications/NotificationCenter';
import { NotificationToasts } from '../surfaces/notifications/NotificationToasts';
import { desktopStore } from './desktop-store';
import { pivotToChat } from './notification-pivot';
import { setSurfaceOpen } from './surfaces';

const closeCenter = () => {
  setSurfaceOpen('notificationDashboard', false);
};

/** The desktop's two back layers: the toasts, then the always-mounted notification center. */
export function NotificationLayers() {
  const centerOpen = useStore(desktopStore, (s) => s.overlays.notificationDashboard);
  return (
    <>
      <ErrorBoundary>
        <NotificationToasts onPivot={pivotToChat} />
      </ErrorBoundary>
      <ErrorBoundary>
        <NotificationCenter isOpen={centerOpen} onClose={closeCenter} />
      </ErrorBoundary>
    </>
  );
}
