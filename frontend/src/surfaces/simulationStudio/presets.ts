// The descriptions the Studio offers ready-made. Colours are 0xAARRGGBB values, as the assistant
// writes them.

export interface StudioPreset {
  key: string;
  title: string;
  spec: Record<string, unknown>;
}

const orbitControls = (autoRotate: boolean) => ({
  orbit: true,
  zoom: true,
  pan: false,
  autoRotate,
});

const at = (x: number, y: number, z: number) => ({ position: [x, y, z] });

export const SOLAR_SYSTEM: StudioPreset = {
  key: 'solar_system',
  title: 'Inner Solar System',
  spec: {
    version: 1,
    engine: 'three',
    title: 'Inner Solar System',
    scene: {
      background: '0xFF05070F',
      camera: { position: [0, 6, 12], fov: 50 },
      grid: false,
      controls: orbitControls(false),
      lights: [
        { type: 'ambient', intensity: 0.15 },
        { type: 'point', position: [0, 0, 0], intensity: 2.5, color: '0xFFFFE7B0' },
      ],
      post: ['bloom'],
    },
    entities: [
      {
        id: 'sun',
        geo: 'sphere',
        size: 2.2,
        material: { color: '0xFFFFB300', emissive: '0xFFFF8A00', emissiveIntensity: 2.2 },
      },
      {
        id: 'mercury',
        geo: 'sphere',
        size: 0.3,
        transform: at(3, 0, 0),
        material: { color: '0xFFB0A08C', roughness: 0.8 },
      },
      {
        id: 'earth',
        geo: 'sphere',
        size: 0.55,
        transform: at(5.5, 0, 0),
        material: { color: '0xFF2D7DD2', roughness: 0.6 },
      },
      {
        id: 'mars',
        geo: 'sphere',
        size: 0.42,
        transform: at(8, 0, 0),
        material: { color: '0xFFC1440E', roughness: 0.7 },
      },
    ],
    systems: [
      { type: 'spin', target: 'sun', speed: 0.1 },
      { type: 'orbit', target: 'mercury', around: 'sun', radius: 3, speed: 1.2 },
      { type: 'orbit', target: 'earth', around: 'sun', radius: 5.5, speed: 0.7 },
      { type: 'orbit', target: 'mars', around: 'sun', radius: 8, speed: 0.5 },
      {
        type: 'particles',
        id: 'stars',
        count: 1500,
        spread: 60,
        size: 0.06,
        color: '0xFFFFFFFF',
        speed: 0.01,
      },
    ],
    controls: [
      { label: 'Mercury speed', bind: 'systems[1].speed', min: 0, max: 4, step: 0.1 },
      { label: 'Earth speed', bind: 'systems[2].speed', min: 0, max: 4, step: 0.1 },
    ],
  },
};

export const PHYSICS_STACK: StudioPreset = {
  key: 'physics_drop',
  title: 'Physics Stack',
  spec: {
    version: 1,
    engine: 'three',
    title: 'Physics Stack',
    scene: {
      background: '0xFF0B0E1A',
      camera: { position: [6, 5, 8], fov: 50 },
      grid: true,
      controls: orbitControls(false),
      post: ['bloom', 'vignette'],
    },
    entities: [
      {
        id: 'floor',
        geo: 'box',
        size: 8,
        transform: { position: [0, -2, 0], scale: [1, 0.05, 1] },
        material: { color: '0xFF1A2233', roughness: 0.9 },
        physics: { type: 'fixed', collider: 'cuboid' },
      },
      {
        id: 'b1',
        geo: 'box',
        size: 1,
        transform: at(0, 1, 0),
        material: { color: '0xFFFF6B6B' },
        physics: { type: 'dynamic' },
      },
      {
        id: 'b2',
        geo: 'box',
        size: 1,
        transform: at(0.4, 3, 0.2),
        material: { color: '0xFF4ECDC4' },
        physics: { type: 'dynamic' },
      },
      {
        id: 'b3',
        geo: 'sphere',
        size: 1,
        transform: at(-0.3, 5, 0),
        material: { color: '0xFFFFD166', metalness: 0.6, roughness: 0.2 },
        physics: { type: 'dynamic', collider: 'ball' },
      },
    ],
    systems: [{ type: 'physics', gravity: [0, -9.81, 0] }],
  },
};

export const TORUS_KNOT: StudioPreset = {
  key: 'knot',
  title: 'Torus Knot',
  spec: {
    version: 1,
    engine: 'three',
    title: 'Torus Knot',
    scene: {
      background: '0xFF090A12',
      camera: { position: [0, 0, 5], fov: 50 },
      grid: false,
      controls: orbitControls(true),
      post: ['bloom'],
    },
    entities: [
      {
        id: 'knot',
        geo: 'knot',
        size: 2,
        material: {
          color: '0xFF7C5CFF',
          emissive: '0xFF3A1E9E',
          emissiveIntensity: 0.6,
          metalness: 0.7,
          roughness: 0.2,
        },
      },
    ],
    systems: [
      { type: 'spin', target: 'knot', speed: 0.3, axis: 'y' },
      { type: 'float', target: 'knot', amplitude: 0.3, speed: 0.8 },
    ],
  },
};

/** In the order the presets drop-down lists them. */
export const PRESETS: readonly StudioPreset[] = [SOLAR_SYSTEM, PHYSICS_STACK, TORUS_KNOT];
