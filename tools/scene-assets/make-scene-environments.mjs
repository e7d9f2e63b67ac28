#!/usr/bin/env node
// Writes the scene view's environment presets: one small equirectangular Radiance HDR file per
// preset name, a sky over a horizon over the ground with a bright sun, each in its own light.
// They are made here rather than taken from anywhere, so the interface fetches nothing to light
// a scene. Run from the repository root; the files are committed.
import { writeFileSync } from "node:fs";
import { join } from "node:path";

const WIDTH = 64;
const HEIGHT = 32;
const OUT = "frontend/src/simulation/scene/assets";

// sky (top), horizon, ground, sun colour, sun height (0 horizon .. 1 zenith), sun strength
const PRESETS = {
  apartment: [
    [0.55, 0.5, 0.45],
    [0.9, 0.8, 0.7],
    [0.25, 0.2, 0.16],
    [1, 0.9, 0.8],
    0.5,
    8,
  ],
  city: [
    [0.35, 0.45, 0.6],
    [0.8, 0.8, 0.78],
    [0.18, 0.18, 0.2],
    [1, 0.95, 0.9],
    0.55,
    12,
  ],
  dawn: [
    [0.25, 0.3, 0.5],
    [1, 0.6, 0.4],
    [0.12, 0.1, 0.12],
    [1, 0.7, 0.5],
    0.08,
    10,
  ],
  forest: [
    [0.35, 0.5, 0.4],
    [0.6, 0.7, 0.5],
    [0.1, 0.16, 0.08],
    [1, 0.95, 0.8],
    0.6,
    6,
  ],
  lobby: [
    [0.7, 0.65, 0.6],
    [0.95, 0.9, 0.85],
    [0.3, 0.26, 0.22],
    [1, 0.95, 0.9],
    0.8,
    6,
  ],
  night: [
    [0.02, 0.03, 0.08],
    [0.08, 0.1, 0.2],
    [0.02, 0.02, 0.03],
    [0.7, 0.75, 1],
    0.5,
    3,
  ],
  park: [
    [0.35, 0.55, 0.9],
    [0.8, 0.88, 0.95],
    [0.2, 0.3, 0.12],
    [1, 0.97, 0.9],
    0.65,
    14,
  ],
  studio: [
    [0.8, 0.8, 0.82],
    [0.95, 0.95, 0.95],
    [0.35, 0.35, 0.36],
    [1, 1, 1],
    0.7,
    10,
  ],
  sunset: [
    [0.2, 0.2, 0.45],
    [1, 0.5, 0.25],
    [0.12, 0.08, 0.08],
    [1, 0.55, 0.3],
    0.05,
    16,
  ],
  warehouse: [
    [0.45, 0.45, 0.45],
    [0.7, 0.68, 0.62],
    [0.2, 0.19, 0.17],
    [1, 0.92, 0.8],
    0.9,
    7,
  ],
};

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

// One pixel as Radiance RGBE: a shared exponent and three 8-bit mantissas.
function rgbe([r, g, b]) {
  const top = Math.max(r, g, b);
  if (top < 1e-32) return [0, 0, 0, 0];
  const exponent = Math.ceil(Math.log2(top) + 1e-9);
  const scale = 256 / 2 ** exponent;
  return [r * scale, g * scale, b * scale]
    .map((v) => Math.min(255, Math.floor(v)))
    .concat(exponent + 128);
}

for (const [
  name,
  [sky, horizon, ground, sun, sunHeight, sunStrength],
] of Object.entries(PRESETS)) {
  const header = `#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y ${HEIGHT} +X ${WIDTH}\n`;
  const pixels = Buffer.alloc(WIDTH * HEIGHT * 4);
  const sunRow = (0.5 - sunHeight / 2) * HEIGHT;
  const sunCol = WIDTH * 0.3;
  for (let y = 0; y < HEIGHT; y++) {
    const up = 1 - (y + 0.5) / (HEIGHT / 2); // 1 at the zenith, 0 at the horizon, -1 below
    const base =
      up >= 0
        ? mix(horizon, sky, Math.sqrt(up))
        : mix(horizon, ground, Math.sqrt(-up));
    for (let x = 0; x < WIDTH; x++) {
      const d = Math.hypot(x + 0.5 - sunCol, y + 0.5 - sunRow);
      const glow = sunStrength * Math.exp(-(d * d) / 3);
      const colour = base.map((v, i) => v + sun[i] * glow);
      // Flat pixels whose first scanline bytes could read as a run-length marker (2, 2) are
      // nudged, so readers take the file as flat.
      const [r, g, b, e] = rgbe(colour);
      pixels.set([r === 2 ? 3 : r, g, b, e], (y * WIDTH + x) * 4);
    }
  }
  writeFileSync(
    join(OUT, `env-${name}.hdr`),
    Buffer.concat([Buffer.from(header, "latin1"), pixels]),
  );
}
