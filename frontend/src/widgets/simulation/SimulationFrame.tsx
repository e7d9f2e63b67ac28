import { useId, useState } from 'react';
import { ErrorBoundary } from '../../components/ErrorBoundary';
import { NamedIcon } from '../../renderer/icons/NamedIcon';
import { SimulationView } from '../../simulation/SimulationView';

export interface SimulationFrameProps {
  /** The simulation description, as the node gave it or as made from its shapes. */
  spec: unknown;
  /** The view's height in px. */
  height?: number;
  showHeader?: boolean;
  title?: string;
}

function FrameButton({
  title,
  icon,
  active,
  onClick,
}: {
  title: string;
  icon: string;
  active: boolean;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={active}
      onClick={onClick}
      className={`flex h-7 w-7 cursor-pointer items-center justify-center rounded-sm border-0 backdrop-blur-[6px] ${
        active ? 'bg-[rgba(0,0,0,0.16)]' : 'bg-[rgba(0,0,0,0.06)]'
      }`}
    >
      <NamedIcon name={icon} size={15} color={active ? '#ffffff' : 'rgba(0,0,0,0.5)'} />
    </button>
  );
}

const FALLBACK = (
  <div className="flex h-full w-full items-center justify-center text-[13px] text-[rgba(0,0,0,0.5)]">
    ⚠ WebGL unavailable
  </div>
);

/**
 * A simulation in a framed, interactive box: the engine view with a wireframe toggle and a
 * play/pause button over its top-right corner, and a hint on how to move the camera. A view
 * that fails to draw, for whatever reason, leaves the frame, its buttons and the hint in place
 * around a short message. Paused and wireframe start afresh with each mount.
 */
export default function SimulationFrame({
  spec,
  height = 340,
  showHeader = false,
  title = '3D Simulation',
}: SimulationFrameProps) {
  const [paused, setPaused] = useState(false);
  const [wireframe, setWireframe] = useState(false);
  // Names the view for the scene probes of the test build.
  const key = useId();
  return (
    <div className="w-full">
      {showHeader ? (
        <div className="mb-[10px] flex items-center">
          <NamedIcon name="box" size={16} color="#5AC8FA" />
          <span className="ml-2 text-[12px] font-semibold tracking-[1px] text-[rgba(0,0,0,0.55)] uppercase">
            {title}
          </span>
        </div>
      ) : null}
      <div
        data-testid="sim-frame"
        data-sim-view={key}
        className="relative w-full overflow-hidden rounded-lg border border-[rgba(0,0,0,0.08)] bg-[#0b0e1a]"
        style={{ height }}
      >
        <ErrorBoundary fallback={FALLBACK}>
          <SimulationView spec={spec} paused={paused} wireframe={wireframe} />
        </ErrorBoundary>
        <div className="absolute top-[10px] right-[10px] flex gap-[6px]">
          <FrameButton
            title="Wireframe"
            icon="grid-3x3"
            active={wireframe}
            onClick={() => {
              setWireframe((on) => !on);
            }}
          />
          <FrameButton
            title={paused ? 'Play' : 'Pause'}
            icon={paused ? 'play' : 'pause'}
            active={!paused}
            onClick={() => {
              setPaused((on) => !on);
            }}
          />
        </div>
        <div className="pointer-events-none absolute bottom-2 left-1/2 -translate-x-1/2 rounded-[6px] bg-[rgba(0,0,0,0.25)] px-2 py-[2px] text-[11px] whitespace-nowrap text-[rgba(0,0,0,0.4)] backdrop-blur-[4px]">
          Drag to orbit • Scroll to zoom
        </div>
      </div>
    </div>
  );
}
