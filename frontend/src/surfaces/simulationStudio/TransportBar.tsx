import {
  Box,
  Braces,
  Camera,
  Pause,
  Play,
  Redo2,
  RotateCcw,
  Square,
  Undo2,
  Video,
} from 'lucide-react';
import { PRESETS, type StudioPreset } from './presets';

export interface TransportBarProps {
  paused: boolean;
  onPaused: (paused: boolean) => void;
  onReset: () => void;
  wireframe: boolean;
  onWireframe: (wireframe: boolean) => void;
  recording: boolean;
  onRecord: () => void;
  onSnapshot: () => void;
  drawerOpen: boolean;
  onDrawer: () => void;
  speed: number;
  onSpeed: (speed: number) => void;
  onPreset: (preset: StudioPreset) => void;
  canUndo: boolean;
  canRedo: boolean;
  onUndo: () => void;
  onRedo: () => void;
}

const BUTTON =
  'flex h-8 shrink-0 items-center gap-1.5 rounded-sm px-2.5 text-xs font-semibold hover:bg-black/5 disabled:opacity-35 disabled:hover:bg-transparent';
const ON = 'bg-blue/10 text-blue';

/** The controls under the preview. */
export function TransportBar(props: TransportBarProps) {
  const { paused, wireframe, recording, drawerOpen, speed } = props;
  return (
    <div className="flex min-h-10 shrink-0 flex-wrap items-center gap-1 rounded-md border border-black/10 bg-white/70 px-1.5 py-1">
      <button
        type="button"
        title={paused ? 'Play' : 'Pause'}
        className={BUTTON}
        onClick={() => {
          props.onPaused(!paused);
        }}
      >
        {paused ? <Play size={15} /> : <Pause size={15} />}
      </button>
      <button type="button" className={BUTTON} onClick={props.onReset}>
        <RotateCcw size={14} />
        Reset
      </button>
      <button
        type="button"
        aria-pressed={wireframe}
        className={`${BUTTON} ${wireframe ? ON : ''}`}
        onClick={() => {
          props.onWireframe(!wireframe);
        }}
      >
        <Box size={14} />
        Wireframe
      </button>
      <button
        type="button"
        className={`${BUTTON} ${recording ? 'bg-red/10 text-red' : ''}`}
        onClick={props.onRecord}
      >
        {recording ? <Square size={13} /> : <Video size={14} />}
        {recording ? 'Stop recording' : 'Record video'}
      </button>
      <button
        type="button"
        title="Snapshot (PNG / SVG)"
        className={BUTTON}
        onClick={props.onSnapshot}
      >
        <Camera size={14} />
      </button>
      <button
        type="button"
        aria-pressed={drawerOpen}
        className={`${BUTTON} ${drawerOpen ? ON : ''}`}
        onClick={props.onDrawer}
      >
        <Braces size={14} />
        Spec JSON
      </button>
      <label className="flex shrink-0 items-center gap-1.5 px-2 text-xs font-semibold">
        Speed
        <input
          type="range"
          aria-label="Speed"
          min={0}
          max={3}
          step={0.1}
          value={speed}
          className="w-20 accent-[#7c5cff]"
          onChange={(event) => {
            props.onSpeed(Number(event.currentTarget.value));
          }}
        />
        <span className="w-8 tabular-nums text-black/55">{speed.toFixed(1)}x</span>
      </label>
      <select
        aria-label="Presets"
        className="h-8 shrink-0 rounded-sm bg-transparent px-1 text-xs font-semibold"
        value=""
        onChange={(event) => {
          const preset = PRESETS.find((p) => p.key === event.currentTarget.value);
          if (preset) props.onPreset(preset);
        }}
      >
        <option value="" disabled>
          Presets…
        </option>
        {PRESETS.map((preset) => (
          <option key={preset.key} value={preset.key}>
            {preset.title}
          </option>
        ))}
      </select>
      <span className="flex-1" />
      <button
        type="button"
        title="Undo (⌘Z)"
        className={BUTTON}
        disabled={!props.canUndo}
        onClick={props.onUndo}
      >
        <Undo2 size={15} />
      </button>
      <button
        type="button"
        title="Redo (⇧⌘Z)"
        className={BUTTON}
        disabled={!props.canRedo}
        onClick={props.onRedo}
      >
        <Redo2 size={15} />
      </button>
    </div>
  );
}
