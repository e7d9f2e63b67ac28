// The 3D scene view in the real shell under Xvfb: the Physics Stack preset drawn with WebGL in
// the shell's web view, its coloured boxes come to rest on the floor (the screenshot
// scene-physics-stack.png); a simulation widget placed by the agent moves by the agent's live
// stream and stops it when removed (scene-stream-1.png and scene-stream-2.png, 1 s apart).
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
/** A removed widget's stream is stopped this soon. */
const STOP_MS = 2_000;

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

  it('moves a simulation widget by the agent’s stream and stops the stream when removed', async () => {
    const stream = { solver: 'custom', fps: 30, params: { ids: ['orb'] } };
    const spec = {
      entities: [{ id: 'orb', geo: 'sphere', size: 0.6, material: { color: '#ffcc00' } }],
      scene: { grid: false, controls: { autoRotate: false } },
      stream,
    };
    await desktop.agent.control('requests/clear');
    await desktop.agent.emit('SPAWN_UI', { components: [{ type: 'simulation', spec }] });
    const key = await waitFor(
      () =>
        exec(() => document.querySelector('[data-testid="sim-frame"]')?.dataset.simView ?? null),
      { timeout: FIRST_LOAD_MS, what: 'the simulation widget' },
    );
    await waitFor(
      async () => {
        const orb = (await exec((k) => window.__devodizProbes.simObjects(k), key))?.orb;
        return orb && Math.hypot(...orb.position) > 1.5;
      },
      { timeout: FIRST_LOAD_MS, what: 'the orb on the stream’s circle' },
    );
    const box = await exec(
      (k) =>
        document.querySelector(`[data-sim-view="${k}"] canvas`).getBoundingClientRect().toJSON(),
      key,
    );
    const first = decodePng(await desktop.screenshot('scene-stream-1.png'));
    await new Promise((ok) => setTimeout(ok, 1_000));
    const second = decodePng(await desktop.screenshot('scene-stream-2.png'));
    let changed = 0;
    for (let y = Math.ceil(box.top); y < Math.floor(box.bottom); y++) {
      for (let x = Math.ceil(box.left); x < Math.floor(box.right); x++) {
        const i = (y * first.width + x) * first.channels;
        const d = [0, 1, 2].map((c) => Math.abs(first.pixels[i + c] - second.pixels[i + c]));
        if (Math.max(...d) > 40) changed += 1;
      }
    }
    assert.ok(changed > 100, `${changed} pixels changed where the orb moves`);

    // The widget's own close button, as a person removes it.
    const closed = await exec(() => {
      let frame = document.querySelector('[data-testid="sim-frame"]');
      while (frame && !frame.querySelector('button[aria-label="Close"]'))
        frame = frame.parentElement;
      frame?.querySelector('button[aria-label="Close"]')?.click();
      return frame !== null;
    });
    assert.ok(closed, 'the widget has a close button');
    const removed = Date.now();
    await waitFor(
      async () => (await desktop.agent.requestsTo('/api/sim/stream/stop')).length === 1,
      {
        timeout: STOP_MS,
        what: 'the stream stopped',
      },
    );
    const [stop] = await desktop.agent.requestsTo('/api/sim/stream/stop');
    assert.match(JSON.parse(stop.body).stream_id, /^stream-/);
    console.log(`stream stopped ${Date.now() - removed} ms after the widget went`);
  });
});
