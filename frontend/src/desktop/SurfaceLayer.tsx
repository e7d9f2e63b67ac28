import type { ComponentType } from 'react';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { useStore } from '../lib/store';
import type { SurfaceId, SurfaceProps } from '../surfaces/surface-contract';
import { desktopStore } from './desktop-store';
import { isDrawn, SURFACE_ROWS, surfacesIn, type SurfacePlacement } from './surface-registry';
import { isShown } from './surfaces';
import { useSurfaceProps } from './useSurfaceProps';

export interface SurfaceHolderProps {
  id: SurfaceId;
  /** Stands in for the row's component (tests). */
  component?: ComponentType<SurfaceProps>;
}

/**
 * One open surface: its component in a full-size holder at its stacking
 * level (the empty holder until the surface's component is registered). A
 * minimisable surface's holder is hidden while it is minimised, never
 * removed, and a press anywhere in it raises the surface.
 */
export function SurfaceHolder({ id, component }: SurfaceHolderProps) {
  const row = SURFACE_ROWS[id];
  const props = useSurfaceProps(id);
  const shown = useStore(desktopStore, (s) => !row.minimisable || isShown(s, id));
  const entries = useStore(desktopStore, (s) => row.entries?.(s));
  const identity = useStore(desktopStore, (s) => row.identity?.(s.openParams[id]));
  const Component = (component ?? row.component) as ComponentType<SurfaceProps> | undefined;
  const { zIndex, onFocus } = props;

  return (
    <div
      data-surface={id}
      data-z={zIndex}
      data-shown={shown ? 'true' : 'false'}
      data-entries={entries}
      data-identity={identity}
      onPointerDownCapture={row.minimisable ? onFocus : undefined}
      className={`pointer-events-none absolute inset-0 ${shown ? '' : 'hidden'}`}
      style={{ zIndex }}
    >
      {Component && (
        // A minimisable surface is a window over the desktop: only its window takes the
        // pointer, so the desktop around it (the chat bar, say) stays reachable.
        <div
          className={`absolute inset-0 ${row.minimisable ? 'pointer-events-none' : 'pointer-events-auto'}`}
        >
          <Component key={identity} {...props} />
        </div>
      )}
    </div>
  );
}

/** The ids of `placement` drawn now, as one text so the selection stays stable. */
export function useDrawnSurfaces(placement: SurfacePlacement): readonly SurfaceId[] {
  const drawn = useStore(desktopStore, (s) =>
    surfacesIn(placement)
      .filter((id) => isDrawn(id, s))
      .join(' '),
  );
  return drawn === '' ? [] : (drawn.split(' ') as SurfaceId[]);
}

/** The open surfaces above the desktop frame, each in its own failure boundary. */
export function SurfaceLayer() {
  const drawn = useDrawnSurfaces('surfaceLayer');
  return (
    <>
      {drawn.map((id) => (
        <ErrorBoundary key={id}>
          <SurfaceHolder id={id} />
        </ErrorBoundary>
      ))}
    </>
  );
}
