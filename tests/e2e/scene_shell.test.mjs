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

// Pixels of the screenshot within `box` (CSS pixels, as the screenshot's) that `test` accepts.
function countWhere(png, box, test) {
  const { width, channels, pixels } = decodePng(png);
  let count = 0;
  for (let y = Math.ceil(box.top); y < Math.floor(box.bottom); y++) {
    for (let x = Math.ceil(box.left); x < Math.floor(box.right); x++) {
      const i = (y * width + x) * channels;
      if (test(pixels[i], pixels[i + 1], pixels[i + 2])) count += 1;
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
    // The canvas only: the desktop's own background is teal too.
    const box = await exec(
      (k) =>
        document.querySelector(`[data-sim-view="${k}"] canvas`).getBoundingClientRect().toJSON(),
      key,
    );
    // The red and the teal box are on screen: lit and tone-mapped, so by their hues.
    const red = countWhere(shot, box, (r, g, b) => r > g + 60 && r > b + 60);
    const teal = countWhere(shot, box, (r, g, b) => g > r + 50 && b > r + 40 && g > 80);
    assert.ok(red > 200, `${red} red pixels in the screenshot`);
    assert.ok(teal > 200, `${teal} teal pixels in the screenshot`);
  });
});
