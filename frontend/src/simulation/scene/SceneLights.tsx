import { parseColor } from '../parse-color';
import { finiteOr, type SimRecord, type Vector3 } from '../sim-values';

export interface SceneLightsProps {
  /** `scene.lights` as normalized: a list of known lights, or any other value. */
  lights: unknown;
}

const SHADOW_MAP: [number, number] = [2048, 2048];
const GROUND_COLOR = '#0a0d16';
const DEFAULT_POSITION: Vector3 = [5, 8, 5];

function DefaultRig() {
  return (
    <>
      <hemisphereLight args={['#bcd3ff', GROUND_COLOR, 0.6]} />
      <ambientLight intensity={0.3} />
      <directionalLight
        position={[5, 8, 5]}
        intensity={1.2}
        castShadow
        shadow-mapSize={SHADOW_MAP}
      />
      <directionalLight position={[-6, -2, -5]} intensity={0.35} />
    </>
  );
}

function SpecLight({ light }: { light: SimRecord }) {
  const color = parseColor(light.color, '#ffffff').color;
  const intensity = finiteOr(light.intensity, 1);
  const position = Array.isArray(light.position) ? (light.position as Vector3) : DEFAULT_POSITION;
  const distance = finiteOr(light.distance, 0);
  const decay = finiteOr(light.decay, 2);
  const castShadow = light.castShadow !== false;
  switch (light.type) {
    case 'ambient':
      return <ambientLight color={color} intensity={intensity} />;
    case 'hemisphere':
      return <hemisphereLight args={[color, GROUND_COLOR, intensity]} />;
    case 'point':
      return (
        <pointLight
          color={color}
          position={position}
          intensity={intensity}
          distance={distance}
          decay={decay}
        />
      );
    case 'spot':
      return (
        <spotLight
          color={color}
          position={position}
          intensity={intensity}
          angle={finiteOr(light.angle, Math.PI / 6)}
          penumbra={finiteOr(light.penumbra, 0.3)}
          distance={distance}
          decay={decay}
          castShadow={castShadow}
        />
      );
    case 'rectarea':
      return (
        <rectAreaLight
          color={color}
          position={position}
          intensity={intensity}
          width={finiteOr(light.width, 4)}
          height={finiteOr(light.height, 4)}
        />
      );
    default:
      return (
        <directionalLight
          color={color}
          position={position}
          intensity={intensity}
          castShadow={castShadow}
          shadow-mapSize={SHADOW_MAP}
        />
      );
  }
}

/** The spec's lights, one per entry, or the default rig when it gives none. */
export function SceneLights({ lights }: SceneLightsProps) {
  if (!Array.isArray(lights) || lights.length === 0) {
    return <DefaultRig />;
  }
  return (lights as SimRecord[]).map((light, index) => (
    // Lights have no ids: their place in the list is what names them.
    <SpecLight key={index} light={light} />
  ));
}
