import { AlertTriangle, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { ErrorBoundary } from '../../components/ErrorBoundary';
import { isEditableTarget } from '../../lib/key-targets';
import { sandboxFrameIn } from '../../simulation/sandbox/sandbox-frame';
import { SimulationView } from '../../simulation/SimulationView';
import type { SurfaceProps } from '../surface-contract';
import { CanvasRecorder, downloadBlob } from './canvas-recorder';
import { ChatRail } from './ChatRail';
import { EntityRail } from './EntityRail';
import { CLEAN_DRAWER, SpecDrawer, type DrawerState } from './SpecDrawer';
import { StudioTopBar } from './StudioTopBar';
import { slugOf } from './studio-logic';
import { TransportBar } from './TransportBar';
import { useStudio, type StudioMode } from './use-studio';

const CRASH_TEXT = '⚠ Rendering failed — try “Fix with AI” or Reset';

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

// The preview's picture: a canvas drawn in the page (3D scenes) as PNG, else what the sandbox
// frame of a p5 or d3 view hands over (its canvas as PNG, else its SVG markup).
async function pictureOf(root: HTMLElement | null): Promise<{ blob: Blob; ext: string } | null> {
  const canvas = root?.querySelector('canvas');
  if (canvas) {
    return new Promise((resolve) => {
      canvas.toBlob((blob) => {
        resolve(blob ? { blob, ext: 'png' } : null);
      }, 'image/png');
    });
  }
  const frame = root ? sandboxFrameIn(root) : undefined;
  const media = await frame?.capture();
  return media?.blob ? { blob: media.blob, ext: media.kind === 'svg' ? 'svg' : 'png' } : null;
}

/**
 * The Simulation Studio: a full-window workspace where the user asks the assistant for a
 * simulation, watches it run, refines it by chat, sliders or JSON, and keeps what they made.
 */
export default function SimulationStudio({
  zIndex,
  onFocus,
  onClose,
}: SurfaceProps<'simulationStudio'>) {
  const studio = useStudio();
  const { spec, undo, redo } = studio;
  const [paused, setPaused] = useState(false);
  const [wireframe, setWireframe] = useState(false);
  const [speed, setSpeed] = useState(1);
  const [prompt, setPrompt] = useState('');
  const [mode, setMode] = useState<StudioMode>('3d');
  const [research, setResearch] = useState<true | null>(null);
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [drawer, setDrawer] = useState<DrawerState>(CLEAN_DRAWER);
  const [recording, setRecording] = useState(false);
  // How the running recording ends: the page's recorder, or the sandbox frame's.
  const stopRecording = useRef<(() => Promise<Blob | null>) | null>(null);
  const preview = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 'z') return;
      // Typing keeps the field's own undo.
      if (isEditableTarget(event.target)) return;
      event.preventDefault();
      if (event.shiftKey) redo();
      else undo();
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, [undo, redo]);

  // A recording running when the Studio closes is dropped with it.
  useEffect(
    () => () => {
      void stopRecording.current?.();
    },
    [],
  );

  const toggleRecording = async () => {
    const stop = stopRecording.current;
    if (stop) {
      stopRecording.current = null;
      setRecording(false);
      const video = await stop();
      if (video) downloadBlob(video, `${slugOf(spec)}_${String(Date.now())}.webm`);
      return;
    }
    const root = preview.current;
    const canvas = root?.querySelector('canvas') ?? null;
    if (canvas) {
      const recorder = new CanvasRecorder();
      if (!recorder.start(canvas)) return;
      stopRecording.current = () => recorder.stop();
    } else {
      const frame = root ? sandboxFrameIn(root) : undefined;
      if (!frame || !(await frame.startRecording())) return;
      stopRecording.current = () => frame.stopRecording();
    }
    setRecording(true);
  };

  const snapshot = async () => {
    const picture = await pictureOf(preview.current);
    if (!picture) return;
    const name = `${slugOf(spec)}_${String(Date.now())}.${picture.ext}`;
    downloadBlob(picture.blob, name);
    studio.say(`Saved snapshot ${name}.`);
  };

  return (
    <div
      data-testid="simulation-studio"
      className="absolute inset-0 flex flex-col bg-[rgba(255,255,255,0.92)] font-[Inter,sans-serif] text-black backdrop-blur-[20px]"
      style={{ zIndex }}
      onPointerDownCapture={onFocus}
    >
      <StudioTopBar
        studio={studio}
        prompt={prompt}
        onPrompt={setPrompt}
        mode={mode}
        onMode={setMode}
        research={research}
        onResearch={setResearch}
        onClose={onClose}
      />
      {studio.errorBar !== null && (
        <div
          data-testid="sim-error-bar"
          className="shrink-0 bg-red/10 px-4 py-1.5 text-[13px] text-red"
        >
          {studio.errorBar}
        </div>
      )}
      {studio.fixError !== null && (
        <div
          data-testid="sim-fix-bar"
          className="flex shrink-0 items-center gap-2 bg-orange/15 px-4 py-1.5 text-[13px] text-[#8a4b00]"
        >
          <AlertTriangle size={14} className="shrink-0" />
          <span className="min-w-0 flex-1 truncate">⚠ {studio.fixError}</span>
          <button
            type="button"
            className="shrink-0 rounded-sm bg-orange px-2.5 py-1 text-xs font-semibold text-white disabled:opacity-60"
            disabled={studio.fixing}
            onClick={() => void studio.fix(studio.fixError)}
          >
            {studio.fixing ? 'Repairing…' : 'Fix with AI'}
          </button>
          <button
            type="button"
            title="Dismiss"
            className="shrink-0 rounded-sm p-1 hover:bg-black/5"
            onClick={() => {
              studio.setFixError(null);
            }}
          >
            <X size={14} />
          </button>
        </div>
      )}
      <div className="flex min-h-0 flex-1">
        <EntityRail spec={spec} onParameter={studio.setParameter} />
        <div className="flex min-w-0 flex-1 flex-col gap-2 p-3">
          <div
            ref={preview}
            data-testid="sim-preview"
            data-sim-view="studio"
            className="relative min-h-0 flex-1 overflow-hidden rounded-lg bg-[#0b0e1a]"
          >
            <ErrorBoundary
              key={studio.reset}
              fallback={
                <div className="flex h-full items-center justify-center p-6 text-center text-sm text-white/80">
                  {CRASH_TEXT}
                </div>
              }
              onError={(error) => {
                studio.setFixError(`render crash: ${messageOf(error)}`);
              }}
            >
              <SimulationView spec={spec} paused={paused} speed={speed} wireframe={wireframe} />
            </ErrorBoundary>
          </div>
          {drawerOpen && (
            <SpecDrawer
              spec={spec}
              drawer={drawer}
              onDrawer={setDrawer}
              onApply={studio.apply}
              onImportError={studio.setErrorBar}
            />
          )}
          <TransportBar
            paused={paused}
            onPaused={setPaused}
            onReset={studio.restart}
            wireframe={wireframe}
            onWireframe={setWireframe}
            recording={recording}
            onRecord={() => void toggleRecording()}
            onSnapshot={() => void snapshot()}
            drawerOpen={drawerOpen}
            onDrawer={() => {
              setDrawerOpen((open) => !open);
              setDrawer(CLEAN_DRAWER);
            }}
            speed={speed}
            onSpeed={setSpeed}
            onPreset={(preset) => {
              studio.apply(preset.spec, `Loaded preset "${preset.title}".`);
            }}
            canUndo={studio.canUndo}
            canRedo={studio.canRedo}
            onUndo={undo}
            onRedo={redo}
          />
        </div>
        <ChatRail studio={studio} />
      </div>
    </div>
  );
}
