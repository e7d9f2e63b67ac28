import { CanvasTexture, Color, RepeatWrapping, SRGBColorSpace } from 'three';
import { isPlainObject } from '../../lib/plain-object';
import { parseColor } from '../parse-color';
import { clamp } from '../sim-values';

/** Pattern textures are drawn this many pixels square whatever their scale. */
export const PATTERN_SIZE = 256;

export const PATTERN_KINDS = ['checker', 'grid', 'stripes', 'dots', 'gradient', 'noise'] as const;
type PatternKind = (typeof PATTERN_KINDS)[number];

/** Where a pattern is drawn: a canvas of the page, or one a test hands in. */
export type PatternCanvas = Pick<HTMLCanvasElement, 'width' | 'height' | 'getContext'>;
export type CanvasMaker = () => PatternCanvas;

const pageCanvas: CanvasMaker = () => document.createElement('canvas');

interface Pattern {
  g: CanvasRenderingContext2D;
  a: string;
  b: string;
  /** Cells across the canvas (not rounded). */
  n: number;
  cell: number;
  angle: number | undefined;
}

// Each cell index from 0 while it is below n: the last cell may be cut by the edge.
function cells(n: number): number[] {
  return Array.from({ length: Math.ceil(n) }, (_, i) => i);
}

const DRAW: Readonly<Record<PatternKind, (p: Pattern) => void>> = {
  checker: ({ g, b, n, cell }) => {
    g.fillStyle = b;
    for (const row of cells(n)) {
      for (const col of cells(n)) {
        if ((row + col) % 2 === 0) g.fillRect(col * cell, row * cell, cell, cell);
      }
    }
  },
  grid: ({ g, b, n, cell }) => {
    g.fillStyle = b;
    const width = Math.max(1, 0.08 * cell);
    for (let i = 0; i <= n; i++) {
      g.fillRect(i * cell - width / 2, 0, width, PATTERN_SIZE);
      g.fillRect(0, i * cell - width / 2, PATTERN_SIZE, width);
    }
  },
  stripes: ({ g, b, cell, angle }) => {
    const half = PATTERN_SIZE / 2;
    g.translate(half, half);
    g.rotate(((angle ?? 0) * Math.PI) / 180);
    g.translate(-half, -half);
    g.fillStyle = b;
    // Across a square twice the canvas, so no corner is left bare at any angle.
    for (let x = -half; x < PATTERN_SIZE + half; x += 2 * cell) {
      g.fillRect(x, -half, cell, 2 * PATTERN_SIZE);
    }
  },
  dots: ({ g, b, n, cell }) => {
    g.fillStyle = b;
    for (const row of cells(n)) {
      for (const col of cells(n)) {
        g.beginPath();
        g.arc((col + 0.5) * cell, (row + 0.5) * cell, 0.3 * cell, 0, 2 * Math.PI);
        g.fill();
      }
    }
  },
  gradient: ({ g, a, b, angle }) => {
    const radians = ((angle ?? 90) * Math.PI) / 180;
    const ramp = g.createLinearGradient(
      0,
      0,
      Math.cos(radians) * PATTERN_SIZE,
      Math.sin(radians) * PATTERN_SIZE,
    );
    ramp.addColorStop(0, a);
    ramp.addColorStop(1, b);
    g.fillStyle = ramp;
    g.fillRect(0, 0, PATTERN_SIZE, PATTERN_SIZE);
  },
  noise: ({ g, a, b }) => {
    // The colours' sRGB bytes, as the canvas holds them.
    const from = new Color(a).getHex();
    const to = new Color(b).getHex();
    const image = g.createImageData(PATTERN_SIZE, PATTERN_SIZE);
    const pixels = image.data;
    for (let i = 0; i < pixels.length; i += 4) {
      const t = Math.random();
      for (let c = 0; c < 3; c++) {
        const shift = 16 - 8 * c;
        pixels[i + c] = ((from >> shift) & 255) * (1 - t) + ((to >> shift) & 255) * t;
      }
      pixels[i + 3] = 255;
    }
    g.putImageData(image, 0, 0);
  },
};

function isPatternKind(kind: unknown): kind is PatternKind {
  return PATTERN_KINDS.some((k) => k === kind);
}

/**
 * The procedural texture a material's `texture` describes, repeating both ways and marked as
 * sRGB; null for a value that is no object or a `kind` outside the six (the material then keeps
 * its plain colour).
 */
export function makePatternTexture(
  texture: unknown,
  makeCanvas: CanvasMaker = pageCanvas,
): CanvasTexture | null {
  if (!isPlainObject(texture) || !isPatternKind(texture.kind)) {
    return null;
  }
  const canvas = makeCanvas();
  canvas.width = PATTERN_SIZE;
  canvas.height = PATTERN_SIZE;
  const g = canvas.getContext('2d');
  if (!g) {
    return null;
  }
  const a = parseColor(texture.colorA, '#ffffff').color;
  const b = parseColor(texture.colorB, '#222222').color;
  const n = clamp(texture.scale, 1, 64, 6);
  g.fillStyle = a;
  g.fillRect(0, 0, PATTERN_SIZE, PATTERN_SIZE);
  const angle =
    typeof texture.angle === 'number' && Number.isFinite(texture.angle) ? texture.angle : undefined;
  DRAW[texture.kind]({ g, a, b, n, cell: PATTERN_SIZE / n, angle });
  const result = new CanvasTexture(canvas as HTMLCanvasElement);
  result.wrapS = RepeatWrapping;
  result.wrapT = RepeatWrapping;
  result.colorSpace = SRGBColorSpace;
  return result;
}
