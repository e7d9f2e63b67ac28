import { X } from 'lucide-react';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { useStore } from '../lib/store';
import RevedEvevSurface from '../surfaces/revedEvev/RevedEvevSurface';
import { desktopStore } from './desktop-store';
import { SurfaceHolder } from './SurfaceLayer';
import type { SurfaceEntry } from './surface-registry';
import { toggleSurface } from './surfaces';

// Inside the widget layer, above the widgets and the chat bar.
const CHAT: SurfaceEntry = {
  stacking: { raisable: false, level: 20 },
  component: RevedEvevSurface,
};
const AGENTS: SurfaceEntry = { stacking: { raisable: false, level: 21 } };

/** The chat and the agents dashboard, which live inside the scaled widget layer. */
export function InLayerSurfaces() {
  const chat = useStore(desktopStore, (s) => s.overlays.revedEvev);
  const agents = useStore(desktopStore, (s) => s.overlays.agentsDashboard);
  return (
    <>
      {chat && (
        <ErrorBoundary>
          <SurfaceHolder id="revedEvev" entry={CHAT} />
        </ErrorBoundary>
      )}
      {agents && (
        <ErrorBoundary>
          <SurfaceHolder id="agentsDashboard" entry={AGENTS} />
          <button
            type="button"
            title="Close"
            aria-label="Close"
            onClick={() => {
              toggleSurface('agentsDashboard');
            }}
            style={{
              position: 'absolute',
              top: 16,
              right: 20,
              zIndex: AGENTS.stacking.raisable ? undefined : AGENTS.stacking.level + 2,
              border: 'none',
              background: 'transparent',
              padding: 0,
              cursor: 'pointer',
              display: 'flex',
            }}
          >
            <X size={22} color="rgba(0,0,0,0.54)" aria-hidden="true" />
          </button>
        </ErrorBoundary>
      )}
    </>
  );
}
