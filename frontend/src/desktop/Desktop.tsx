import { useEffect, useLayoutEffect, useRef, useState, type DragEvent } from 'react';
import { useStore } from '../lib/store';
import { getStateClient } from '../platform/state-client';
import { handleAgentEvent } from './agent-events';
import { DesktopChatBar } from './chat-bar/DesktopChatBar';
import { listenForCloseRequest } from './close-request';
import { followContextLines } from './context-lines';
import { startDesktopVoice } from './voice/desktop-voice-layer';
import { installTour } from './tour/tour-hooks-install';
import { desktopStore } from './desktop-store';
import { DisplayLayoutPrompt } from './display-prompt/DisplayLayoutPrompt';
import { DropOverlay } from './DropOverlay';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { FirstRunLayer } from '../first-run/FirstRunLayer';
import { IntroLayer } from './IntroLayer';
import { isLinux } from './is-linux';
import { NotificationLayers } from './NotificationLayers';
import { listenForShortcuts } from './shortcuts';
import { SurfaceLayer } from './SurfaceLayer';
import { Taskbar } from './taskbar/Taskbar';
import { useAreaSize } from './useAreaSize';
import { WidgetLayer } from './WidgetLayer';

export interface DesktopProps {
  /** Index of the workspace shown first: 0 in the main window, 1 on the second screen. */
  initialWorkspace?: number;
}

/**
 * The desktop: a frame holding the rounded desktop area with its scaled
 * widget layer, the open surfaces above it and, over everything, the start-up
 * intro. While it is mounted it subscribes to the agent's events and listens
 * for its shortcuts.
 */
export function Desktop({ initialWorkspace = 0 }: DesktopProps) {
  const area = useRef<HTMLDivElement>(null);
  const size = useAreaSize(area);
  const current = useStore(desktopStore, (s) => s.current);
  const [fileOver, setFileOver] = useState(false);
  // What a dropped file should do is still open: the drop is accepted and the tint hidden.
  const drag = {
    onDragEnter: () => {
      setFileOver(true);
    },
    onDragOver: (event: DragEvent) => {
      event.preventDefault();
    },
    onDragLeave: (event: DragEvent) => {
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFileOver(false);
    },
    onDrop: (event: DragEvent) => {
      event.preventDefault();
      setFileOver(false);
    },
  };

  useLayoutEffect(() => {
    desktopStore.set((s) => ({ ...s, current: initialWorkspace }));
  }, [initialWorkspace]);

  useEffect(() => {
    const client = getStateClient();
    const stop = client.onEvent(handleAgentEvent);
    void client.connect();
    return stop;
  }, []);

  useEffect(listenForShortcuts, []);
  useEffect(listenForCloseRequest, []);
  useEffect(followContextLines, []);
  useEffect(() => startDesktopVoice().stop, []);
  useEffect(installTour, []);

  return (
    <main
      data-testid="desktop"
      data-workspace={current}
      {...drag}
      className="absolute inset-0 bg-[#F9F9F9]"
    >
      <NotificationLayers />
      <div
        ref={area}
        data-testid="desktop-area"
        // The gradient is the tokens' desktop-area background, mixed in sRGB as written there.
        className="absolute top-[15px] right-[17px] bottom-[15px] left-[17px] overflow-hidden rounded-xl bg-[linear-gradient(135deg,#4CA1AF_0%,#C4E0E5_100%)] shadow-[0_0_15px_2px_rgba(0,0,0,0.1)]"
      >
        <WidgetLayer area={size}>
          <DesktopChatBar />
        </WidgetLayer>
      </div>
      {isLinux && (
        <>
          <ErrorBoundary>
            <DisplayLayoutPrompt />
          </ErrorBoundary>
          <ErrorBoundary>
            <Taskbar />
          </ErrorBoundary>
        </>
      )}
      <SurfaceLayer />
      {fileOver && <DropOverlay />}
      <IntroLayer />
      <FirstRunLayer />
    </main>
  );
}
