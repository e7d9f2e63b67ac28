import { ContactShadows, Environment, Grid, OrbitControls } from '@react-three/drei';
import { Canvas, type CanvasProps } from '@react-three/fiber';
import { Physics, useAfterPhysicsStep, useRapier } from '@react-three/rapier';
import { Suspense, useEffect, useMemo, useRef, useState } from 'react';
import { RectAreaLightUniformsLib } from 'three/examples/jsm/lights/RectAreaLightUniformsLib.js';
import { StreamDriver } from '../motion/stream-driver';
import { useTickRunner } from '../motion/use-tick-runner';
import type { SimSpec } from '../sim-spec';
import { normalizedVector, type SimRecord, type Vector3 } from '../sim-values';
import { environmentFile } from './environment-presets';
import { BodyHandles, SceneContext, useSceneParts, type SceneParts } from './scene-context';
import { SceneBackdrop } from './SceneBackdrop';
import { SceneEffects } from './SceneEffects';
import { SceneEntity } from './SceneEntity';
import { SceneJoint } from './SceneJoint';
import { SceneLights } from './SceneLights';
import { SceneMovers } from './SceneMovers';
import { addLiveView, SceneViewState } from './scene-views';

// Rectangular area lights need their lookup tables once per page; a page whose tables fail to
// load draws those lights unlit rather than not at all.
try {
  RectAreaLightUniformsLib.init();
} catch {
  // As above.
}

export interface SceneViewProps {
  spec: SimSpec;
  paused?: boolean;
  speed?: number;
  wireframe?: boolean;
}

/** The physics world's fixed step: the view's speed never changes it. */
const PHYSICS_STEP = 1 / 60; // s
const DEFAULT_GRAVITY: Vector3 = [0, -9.81, 0];
const FLOOR_HEIGHT = -2;

// Shadows on, device-pixel ratio 1 to 2, an opaque canvas whose drawing buffer is kept so that
// snapshots and recordings can read it.
const GL_OPTIONS = { antialias: true, alpha: false, preserveDrawingBuffer: true } as const;
const DPR: [number, number] = [1, 2];
// The canvas takes its area's layout size: the desktop scales widgets as they arrive, and a
// canvas sized to its scaled box would shrink its area in turn, frame after frame.
const RESIZE = { offsetSize: true } as const;

function cameraSetup(camera: SimRecord): Pick<CanvasProps, 'camera' | 'orthographic'> {
  const position = normalizedVector(camera.position, [4, 3, 7]);
  if (camera.type === 'orthographic') {
    const zoom = typeof camera.zoom === 'number' ? camera.zoom : 60;
    return { orthographic: true, camera: { position, zoom } };
  }
  const fov = typeof camera.fov === 'number' ? camera.fov : 50;
  return { orthographic: false, camera: { position, fov } };
}

// The stream's description as text, so that only a changed description restarts it; null for
// none, or for one that cannot be sent.
function streamTextOf(stream: SimSpec['stream']): string | null {
  if (!stream) return null;
  try {
    return JSON.stringify(stream);
  } catch {
    return null;
  }
}

/** The live stream of a view's description, restarted whenever its description changes. */
function useStreamDriver(stream: SimSpec['stream'], view: SceneViewState): StreamDriver | null {
  const text = streamTextOf(stream);
  const present = text !== null;
  const driver = useMemo(() => (present ? new StreamDriver(view.objects) : null), [present, view]);
  useEffect(() => {
    if (!driver || text === null) return undefined;
    driver.start(JSON.parse(text) as SimRecord);
    return () => {
      driver.stop();
    };
  }, [driver, text]);
  return driver;
}

function physicsOn(spec: SimSpec): boolean {
  return (
    spec.systems.some((s) => s.type === 'physics') ||
    spec.joints.length > 0 ||
    spec.entities.some((e) => 'physics' in e)
  );
}

// Reports the world's gravity and steps to the view while the world runs.
function WorldReport() {
  const { world } = useRapier();
  const { view } = useSceneParts();
  useAfterPhysicsStep(() => {
    view.countStep();
  });
  useEffect(() => {
    view.reportGravity(() => {
      const g = world.gravity;
      return [g.x, g.y, g.z];
    });
    return () => {
      view.reportGravity(null);
    };
  }, [view, world]);
  return null;
}

function Content({ spec, paused }: { spec: SimSpec; paused: boolean }) {
  const entities = spec.entities.map((entity) => (
    <SceneEntity key={entity.id as string} entity={entity} topLevel />
  ));
  if (!physicsOn(spec)) {
    return entities;
  }
  const system = spec.systems.find((s) => s.type === 'physics');
  const [gx, gy, gz] = normalizedVector(system?.gravity, DEFAULT_GRAVITY);
  return (
    <PhysicsWorld gravity={[gx, gy, gz]} paused={paused}>
      {entities}
      {spec.joints.map((joint, index) => (
        <SceneJoint
          key={typeof joint.id === 'string' ? joint.id : `${String(joint.type)}-${index}`}
          joint={joint}
        />
      ))}
      <WorldReport />
    </PhysicsWorld>
  );
}

function PhysicsWorld({
  gravity: [gx, gy, gz],
  paused,
  children,
}: {
  gravity: Vector3;
  paused: boolean;
  children: React.ReactNode;
}) {
  // A new list only when a value changes, so the world takes a changed gravity at once and an
  // unchanged one is not set again every render.
  const gravity = useMemo<Vector3>(() => [gx, gy, gz], [gx, gy, gz]);
  return (
    <Physics gravity={gravity} timeStep={PHYSICS_STEP} interpolate paused={paused}>
      {children}
    </Physics>
  );
}

/**
 * A simulation spec drawn as a live 3D scene in one canvas: camera, background, lights, the
 * entities (in a physics world when the scene asks for one), floor grid, shadows, orbit controls
 * and screen effects. The camera is set up once, when the canvas is made; everything else
 * follows the description it is given.
 */
export default function SceneView({
  spec,
  paused = false,
  speed = 1,
  wireframe = false,
}: SceneViewProps) {
  const scene = spec.scene;
  const camera = scene.camera as SimRecord;
  const [view] = useState(() => new SceneViewState());
  const [bodies] = useState(() => new BodyHandles());
  const [setup] = useState(() => cameraSetup(camera));
  const holder = useRef<HTMLDivElement>(null);
  const { runner: tickRunner, hostRef: tickHostRef } = useTickRunner(
    spec.code?.tick,
    view.objects,
    paused,
  );
  const stream = useStreamDriver(spec.stream, view);
  useEffect(() => (holder.current ? addLiveView(holder.current, view) : undefined), [view]);
  const parts = useMemo<SceneParts>(
    () => ({ view, bodies, wireframe, paused, speed }),
    [view, bodies, wireframe, paused, speed],
  );
  const target = Array.isArray(camera.target) ? (camera.target as Vector3) : undefined;
  const [initialTarget] = useState(target);
  const controls = (scene.controls ?? {}) as SimRecord;
  const environment = environmentFile(scene.environment);

  return (
    <div ref={holder} data-scene-view="" className="relative h-full w-full">
      {/* Tick code's sandbox frame: it draws nothing, so it takes no room. */}
      <div
        ref={tickHostRef}
        aria-hidden="true"
        className="pointer-events-none absolute h-0 w-0 overflow-hidden"
      />
      <Canvas
        shadows
        dpr={DPR}
        gl={GL_OPTIONS}
        resize={RESIZE}
        {...setup}
        onCreated={(state) => {
          view.reportScene(state.scene, state.camera);
          // Offscreen passes (the contact shadows) clear to transparent, not to the opaque
          // black an opaque canvas starts with: nothing would otherwise read as full shadow.
          state.gl.setClearAlpha(0);
          if (initialTarget) state.camera.lookAt(...initialTarget);
        }}
      >
        <SceneContext value={parts}>
          <SceneBackdrop scene={scene} />
          <SceneLights lights={scene.lights} />
          {/* One loading boundary: until the environment, the physics engine and the labels'
              font are ready, the scene shows its backdrop, lights, grid and shadows. */}
          <Suspense fallback={null}>
            {environment ? <Environment files={environment} /> : null}
            <Content spec={spec} paused={paused} />
          </Suspense>
          <SceneMovers spec={spec} tick={tickRunner} stream={stream} />
          {scene.grid !== false ? (
            <Grid
              name="scene-grid"
              position={[0, FLOOR_HEIGHT, 0]}
              args={[40, 40]}
              cellSize={0.6}
              cellThickness={0.6}
              cellColor="#2a3344"
              sectionSize={3}
              sectionThickness={1}
              sectionColor="#3a4a66"
              fadeDistance={36}
              fadeStrength={1.2}
              infiniteGrid
            />
          ) : null}
          {scene.ground === true ? (
            <mesh
              name="scene-ground"
              position={[0, FLOOR_HEIGHT, 0]}
              rotation={[-Math.PI / 2, 0, 0]}
              receiveShadow
            >
              <planeGeometry args={[200, 200]} />
              <meshStandardMaterial color="#11151f" roughness={1} metalness={0} />
            </mesh>
          ) : null}
          <ContactShadows position={[0, -1.99, 0]} opacity={0.45} scale={36} blur={2.4} far={7} />
          <OrbitControls
            makeDefault
            enablePan={controls.pan === true}
            enableZoom={controls.zoom !== false}
            enableRotate={controls.orbit !== false}
            autoRotate={controls.autoRotate === true}
            autoRotateSpeed={1.4}
            enableDamping
            dampingFactor={0.08}
            target={target ?? [0, 0, 0]}
          />
          <SceneEffects post={scene.post} />
        </SceneContext>
      </Canvas>
    </div>
  );
}
