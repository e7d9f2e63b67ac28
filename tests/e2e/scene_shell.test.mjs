// The 3D scene view in the real shell under Xvfb: the Physics Stack preset drawn with WebGL in
// the shell's web view, its coloured boxes come to rest on the floor (the screenshot
// scene-physics-stack.png).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { decodePng } from './lib/png.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

/** The scene is drawn, its bodies resting, this long after it is shown. */
const DRAWN_MS = 5_000;
/** The first scene also loads its chunk and the physics engine from the embedded store. */
const FIRST_LOAD_MS = 30_000;

const physicsStack = JSON.parse(
  readFileSync(new URL('./fixtures/scene/physics-stack.simspec.json', import.meta.url), 'utf8'),
);

// Pixels of the screenshot near `rgb` (each channel within `within`).
function countNear(png, [r, g, b], within = 40) {
  const { width, height, channels, pixels } = decodePng(png);
  let count = 0;
  for (let i = 0; i < width * height * channels; i += channels) {
    if (
      Math.abs(pixels[i] - r) <= within &&
      Math.abs(pixels[i + 1] - g) <= within &&
      Math.abs(pixels[i + 2] - b) <= within
    ) {
      count += 1;
    }
  }
  return count;
}

describe('the 3D scene view in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('scene-shell');
  });

  after(async () => {
    await desktop?.stop();
  });

  const exec = (fn, ...args) => desktop.session.exec(fn, ...args);

  it('draws the Physics Stack with its coloured boxes on the floor', async () => {
    // A first scene loads the chunk: shown once and taken down, so the timed one is a later show.
    const warm = await exec((s) => window.__devodizProbes.showSimulation(s), { entities: [{}] });
    await waitFor(() => exec((k) => window.__devodizProbes.simScene(k)?.drawn === true, warm), {
      timeout: FIRST_LOAD_MS,
      what: 'the first scene drawing',
    });
    await exec((k) => window.__devodizProbes.closeSimulation(k), warm);

    const key = await exec(
      (s) => window.__devodizProbes.showSimulation(s, { height: 420 }),
      physicsStack,
    );
    const started = Date.now();
    const rested = await waitFor(
      async () => {
        const objects = await exec((k) => window.__devodizProbes.simObjects(k), key);
        const heights = ['b1', 'b2', 'b3'].map((id) => objects?.[id]?.position[1]);
        // Floor top at -1.8; each box of size 1 rests above it, the ball on top of them.
        return heights.every((y) => typeof y === 'number' && y > -1.8 && y < 2.5) &&
          objects.b3.position[1] < 2.5
          ? heights
          : null;
      },
      { timeout: FIRST_LOAD_MS, what: 'the boxes resting on the floor' },
    );
    const took = Date.now() - started;
    console.log(`drawn and resting in ${took} ms (goal ${DRAWN_MS} ms): ${rested}`);
    const message = await exec(
      (k) => document.querySelector(`[data-sim-view="${k}"]`)?.textContent ?? '',
      key,
    );
    assert.doesNotMatch(message, /WebGL unavailable/);
    await new Promise((ok) => setTimeout(ok, 1_000));
    const shot = await desktop.screenshot('scene-physics-stack.png');
    // The red and the teal box (lit, so near their colours) are on screen.
    assert.ok(countNear(shot, [0xff, 0x6b, 0x6b]) > 50, 'no red box in the screenshot');
    assert.ok(countNear(shot, [0x4e, 0xcd, 0xc4]) > 50, 'no teal box in the screenshot');
  });
});
