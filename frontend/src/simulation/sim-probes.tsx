import { useEffect } from 'react';
import type { Object3D } from 'three';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { spawnWidget } from '../desktop/desktop-store';
import { registerProbe } from '../lib/probe-registry';
import { createStore, useStore } from '../lib/store';
import { registerComponent, type RegisteredNodeProps } from '../renderer/registry';
import { SandboxArea } from './sandbox/SandboxArea';
import { useTickRunner } from './motion/use-tick-runner';
import { onSimError } from './sim-errors';
import { SimulationView } from './SimulationView';

// Test build only: simulation views in desktop widget frames, until the simulation widgets
// arrive, and what the error channel heard.

const PROBE_TYPE = 'probe_simulation';
/** The probe view's height when a test names none: a widget frame's usual drawing area. */
const DEFAULT_HEIGHT = 360; // px

interface ProbeView {
  spec: unknown;
  paused: boolean;
  /** Absent: the view's own default. */
  speed?: number;
  height: number;
  /** Absent: the widget's width. */
  width?: number;
}

const views = createStore<ReadonlyMap<string, ProbeView>>(new Map());
const reports: string[] = [];
onSimError((text) => reports.push(text));
let made = 0;

function SimulationProbe({ node }: RegisteredNodeProps) {
  const key = typeof node.view === 'string' ? node.view : '';
  const view = useStore(views, (all) => all.get(key));
  if (!view) {
    return null;
  }
  return (
    <div
      data-sim-view={key}
      className="relative w-full"
      style={{ height: view.height, width: view.width }}
    >
      <SimulationView spec={view.spec} paused={view.paused} speed={view.speed} />
    </div>
  );
}
registerComponent(PROBE_TYPE, SimulationProbe);

function change(key: string, next: Partial<ProbeView>): void {
  views.set((all) => {
    const view = all.get(key);
    return view ? new Map(all).set(key, { ...view, ...next }) : all;
  });
}

// Shows `spec` in a new desktop widget; returns the view's key (its element's data-sim-view).
registerProbe(
  'sim',
  'showSimulation',
  (
    spec: unknown,
    options: { paused?: boolean; speed?: number; height?: number; width?: number } = {},
  ) => {
    const key = `sim-${++made}`;
    views.set((all) =>
      new Map(all).set(key, {
        spec,
        paused: options.paused === true,
        speed: options.speed,
        height: options.height ?? DEFAULT_HEIGHT,
        width: options.width,
      }),
    );
    spawnWidget('probe', { components: [{ type: PROBE_TYPE, view: key }] });
    return key;
  },
);
// Gives a shown view a new spec object.
registerProbe('sim', 'setSimulationSpec', (key: string, spec: unknown) => {
  change(key, { spec });
});
// Takes a shown view down (its widget stays, empty), so its drawing stops.
registerProbe('sim', 'closeSimulation', (key: string) => {
  views.set((all) => {
    const rest = new Map(all);
    rest.delete(key);
    return rest;
  });
});
registerProbe('sim', 'setSimulationPaused', (key: string, paused: boolean) => {
  change(key, { paused });
});
// Every text the simulation error channel passed on since the page started.
registerProbe('sim', 'simErrors', () => [...reports]);

// For the benchmark: a view mounted at once in a fixed area of its own (no widget frame, whose
// arrival on the desktop would be timed too); returns its key, as showSimulation does.
registerProbe('sim', 'mountSimulation', (spec: unknown) => {
  const key = `sim-${++made}`;
  const area = document.createElement('div');
  area.className = 'fixed top-0 left-0 w-[400px]';
  document.body.append(area);
  flushSync(() => {
    views.set((all) => new Map(all).set(key, { spec, paused: false, height: 300 }));
    createRoot(area).render(<SimulationProbe node={{ view: key }} />);
  });
  return key;
});

const TICK_PROBE_TYPE = 'probe_tick';
// One stand-in entity: tick code waits for a registered entity before it runs. Only its
// transform is read (three's types, no three code in the test entry).
const vector = (v: number) => ({ x: v, y: v, z: v, set: () => undefined });
const PROBE_OBJECTS = new Map([
  [
    'probe',
    {
      position: vector(0),
      rotation: vector(0),
      scale: vector(1),
      children: [],
    } as unknown as Object3D,
  ],
]);

// Tick code in a sandbox frame of its own, with no scene around it, driven by the page's
// animation frames as a scene view drives it; its `data-drawn` mark comes with the code's
// first tick.
function TickProbe({ node }: RegisteredNodeProps) {
  const code = typeof node.code === 'string' ? node.code : '';
  const key = typeof node.view === 'string' ? node.view : '';
  const { runner, run } = useTickRunner(code, PROBE_OBJECTS, false);
  useEffect(() => {
    if (!runner) return undefined;
    let last = performance.now();
    let id = requestAnimationFrame(function frame(now) {
      runner.frame((now - last) / 1000, false, 1);
      last = now;
      id = requestAnimationFrame(frame);
    });
    return () => {
      cancelAnimationFrame(id);
    };
  }, [runner]);
  return (
    <div data-sim-view={key} className="h-[120px] w-full">
      <SandboxArea {...run} />
    </div>
  );
}
registerComponent(TICK_PROBE_TYPE, TickProbe);

// Runs `code` as tick code in a new desktop widget; returns the view's key.
registerProbe('sim', 'showTickCode', (code: string) => {
  const key = `sim-${++made}`;
  spawnWidget('probe', { components: [{ type: TICK_PROBE_TYPE, view: key, code }] });
  return key;
});
