import { useThree } from '@react-three/fiber';
import { useEffect } from 'react';
import {
  ACESFilmicToneMapping,
  CanvasTexture,
  CineonToneMapping,
  Color,
  Fog,
  FogExp2,
  LinearToneMapping,
  NoToneMapping,
  ReinhardToneMapping,
  SRGBColorSpace,
  type ToneMapping,
} from 'three';
import { parseColor } from '../parse-color';
import { finiteOr, type SimRecord } from '../sim-values';

export interface SceneBackdropProps {
  scene: SimRecord;
}

export const DEFAULT_BACKGROUND = '#0b0e1a';

const TONE_MAPPINGS: Readonly<Record<string, ToneMapping>> = {
  none: NoToneMapping,
  linear: LinearToneMapping,
  reinhard: ReinhardToneMapping,
  cineon: CineonToneMapping,
  aces: ACESFilmicToneMapping,
};

/** The gradient's texture: 2 × 256 pixels, `top` colour at the top to `bottom` at the bottom. */
function gradientTexture(top: string, bottom: string): CanvasTexture | null {
  const canvas = document.createElement('canvas');
  canvas.width = 2;
  canvas.height = 256;
  const g = canvas.getContext('2d');
  if (!g) return null;
  const ramp = g.createLinearGradient(0, 0, 0, 256);
  ramp.addColorStop(0, top);
  ramp.addColorStop(1, bottom);
  g.fillStyle = ramp;
  g.fillRect(0, 0, 2, 256);
  const texture = new CanvasTexture(canvas);
  texture.colorSpace = SRGBColorSpace;
  return texture;
}

/** Background, tone mapping, exposure and fog of the scene. */
export function SceneBackdrop({ scene }: SceneBackdropProps) {
  // The scene and renderer are set up from effects, as the page's own objects.
  const get = useThree((state) => state.get);
  const gradient = Array.isArray(scene.backgroundGradient)
    ? (scene.backgroundGradient as unknown[])
    : null;
  const top = gradient ? parseColor(gradient[0], '#1a2238').color : null;
  const bottom = gradient ? parseColor(gradient[1], '#05070f').color : null;
  // Its opacity is ignored: the canvas has no transparency.
  const solid = parseColor(scene.background, DEFAULT_BACKGROUND).color;

  useEffect(() => {
    const root = get().scene;
    if (top === null || bottom === null) {
      root.background = new Color(solid);
      return;
    }
    const texture = gradientTexture(top, bottom);
    root.background = texture;
    return () => {
      texture?.dispose();
    };
  }, [get, top, bottom, solid]);

  const toneMapping = typeof scene.toneMapping === 'string' ? scene.toneMapping : 'aces';
  const exposure = finiteOr(scene.exposure, 1);
  useEffect(() => {
    const { gl } = get();
    gl.toneMapping = TONE_MAPPINGS[toneMapping] ?? ACESFilmicToneMapping;
    gl.toneMappingExposure = exposure;
  }, [get, toneMapping, exposure]);

  const fog = scene.fog as SimRecord | undefined;
  const fogKey = fog ? JSON.stringify(fog) : '';
  useEffect(() => {
    const root = get().scene;
    if (!fog) {
      root.fog = null;
      return;
    }
    const color = parseColor(fog.color, solid).color;
    root.fog =
      fog.type === 'exp2'
        ? new FogExp2(color, finiteOr(fog.density, 0.04))
        : new Fog(color, finiteOr(fog.near, 8), finiteOr(fog.far, 40));
    // The fog's text is its identity: a new description with the same fog keeps it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [get, fogKey, solid]);
  return null;
}
