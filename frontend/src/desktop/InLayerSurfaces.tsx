import { X } from 'lucide-react';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { useStore } from '../lib/store';
import { stackingLevel, SURFACE_ROWS } from './surface-registry';
import { SurfaceHolder, useDrawnSurfaces } from './SurfaceLayer';
import { desktopStore } from './desktop-store';
import { toggleSurface } from './surfaces';
import type { SurfaceId } from '../surfaces/surface-contract';

/** The close button the desktop draws beside a surface that has none of its own, just above it. */
function DesktopCloseButton({ id }: { id: SurfaceId }) {
  const level = useStore(desktopStore, (s) => stackingLevel(id, s));
  return (
    <button
      type="button"
      title="Close"
      aria-label="Close"
      onClick={() => {
        toggleSurface(id);
      }}
      className="absolute top-4 right-5 flex cursor-pointer border-none bg-transparent p-0"
      style={{ zIndex: level + 2 }}
    >
      <X size={22} color="rgba(0,0,0,0.54)" aria-hidden="true" />
    </button>
  );
}

/** The surfaces that live inside the scaled widget layer: the chat and the agents dashboard. */
export function InLayerSurfaces() {
  const drawn = useDrawnSurfaces('widgetLayer');
  return (
    <>
      {drawn.map((id) => (
        <ErrorBoundary key={id}>
          <SurfaceHolder id={id} />
          {SURFACE_ROWS[id].desktopCloseButton && <DesktopCloseButton id={id} />}
        </ErrorBoundary>
      ))}
    </>
  );
}
