import { ErrorBoundary } from '../components/ErrorBoundary';
import { useStore } from '../lib/store';
import { desktopStore } from './desktop-store';
import { SURFACES, type SurfaceEntry } from './surface-registry';
import type { SurfaceId } from './surface-ids';
import { closeMinimisable, raiseSurface, surfaceLayer, toggleSurface } from './surfaces';

export interface SurfaceHolderProps {
  id: SurfaceId;
  entry: SurfaceEntry;
}

/**
 * One open surface: its component in a full-size holder at its stacking
 * level (the empty holder until the surface's component is registered). The
 * terminal and explorer survive minimising: their holders are hidden, never
 * removed.
 */
export function SurfaceHolder({ id, entry }: SurfaceHolderProps) {
  const focusOrder = useStore(desktopStore, (s) => s.focusOrder);
  const shown = useStore(desktopStore, (s) =>
    id === 'terminal' ? s.terminalShown : id === 'fileExplorer' ? s.fileExplorerShown : true,
  );
  const entries = useStore(desktopStore, (s) => s.previewFiles.length);
  const { stacking, component: Component } = entry;
  const zIndex = stacking.raisable ? surfaceLayer(focusOrder, id, stacking.base) : stacking.level;
  const minimisable = id === 'terminal' || id === 'fileExplorer';
  const onClose = () => {
    if (minimisable) closeMinimisable(id);
    else toggleSurface(id);
  };
  const onFocus = () => {
    raiseSurface(id);
  };

  return (
    <div
      data-surface={id}
      data-z={zIndex}
      data-shown={shown ? 'true' : 'false'}
      data-entries={id === 'filePreview' ? entries : undefined}
      // A press anywhere in the terminal's or explorer's holder raises it.
      onPointerDownCapture={minimisable ? onFocus : undefined}
      style={{
        position: 'absolute',
        inset: 0,
        zIndex,
        pointerEvents: 'none',
        display: shown ? undefined : 'none',
      }}
    >
      {Component && (
        <div style={{ position: 'absolute', inset: 0, pointerEvents: 'auto' }}>
          <Component id={id} zIndex={zIndex} onClose={onClose} onFocus={onFocus} />
        </div>
      )}
    </div>
  );
}

/** The open surfaces above the desktop frame, each in its own failure boundary. */
export function SurfaceLayer() {
  const overlays = useStore(desktopStore, (s) => s.overlays);
  const previews = useStore(desktopStore, (s) => s.previewFiles.length);
  return (
    <>
      {SURFACES.filter(([id]) => overlays[id] && (id !== 'filePreview' || previews > 0)).map(
        ([id, entry]) => (
          <ErrorBoundary key={id}>
            <SurfaceHolder id={id} entry={entry} />
          </ErrorBoundary>
        ),
      )}
    </>
  );
}
