import type { ComponentType } from 'react';
import { ErrorBoundary } from '../components/ErrorBoundary';
import type { NotificationToastsProps } from '../surfaces/notifications/NotificationToasts';
import { lazySurface } from '../ui/lazy-surface';
import { pivotToChat } from './notification-pivot';
import { SURFACE_ROWS, surfacesIn } from './surface-registry';
import { useSurfaceProps } from './useSurfaceProps';
import type { SurfaceId } from '../surfaces/surface-contract';

// The toasts load beside the entry: nothing to show until their code and the feed are in.
const NotificationToasts = lazySurface<NotificationToastsProps>(
  () =>
    import('../surfaces/notifications/NotificationToasts').then((module) => ({
      default: module.NotificationToasts,
    })),
  null,
);

/** A surface below the desktop frame: always mounted, drawing itself from its props. */
function BelowFrameSurface({ id }: { id: SurfaceId }) {
  const props = useSurfaceProps(id);
  const Component = SURFACE_ROWS[id].component as ComponentType<typeof props> | undefined;
  return Component ? <Component {...props} /> : null;
}

/** The desktop's back layers: the toasts, then the always-mounted notification center. */
export function NotificationLayers() {
  return (
    <>
      <ErrorBoundary>
        <NotificationToasts onPivot={pivotToChat} />
      </ErrorBoundary>
      {surfacesIn('belowFrame').map((id) => (
        <ErrorBoundary key={id}>
          <BelowFrameSurface id={id} />
        </ErrorBoundary>
      ))}
    </>
  );
}
