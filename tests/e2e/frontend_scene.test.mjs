// The 3D scene view in Chromium (WebGL drawn in software), through the test build's probes:
// background, floor parts, pattern textures, the order of screen effects, hidden entities,
// the physics world (resting, pausing, speed, gravity), and a scene with an environment and a
// label drawn with nothing fetched from outside the machine.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, afterEach, before, describe, it } from 'node:test';
import { openDesktop, startChromiumSuite } from './lib/frontend-page.mjs';
import { sleep, waitFor } from './lib/harness.mjs';

/** A first scene loads its chunk and the physics engine: seconds on a loaded two-core machine. */
const FIRST_DRAW_MS = 30_000;
/**
 * A body dropped onto a floor is at rest this long after the world starts, in the world's own
 * time (its fixed steps of 1/60 s): a machine too loaded to draw a frame in half a second slows
 * the world by design, so wall-clock time would measure the machine.
 */
const REST_STEPS = 3 * 60;
const STEP = 1 / 60;
/** The label and environment of a scene are drawn this long after it is shown. */
const LABEL_MS = 5_000;
/**
 * On a machine loaded several times over its cores the label's font (parsed in a worker) takes
 * longer than LABEL_MS: the test allows this much and prints the time taken.
 */
const LABEL_LIMIT_MS = 20_000;

const physicsStack = JSON.parse(
  readFileSync(new URL('./fixtures/scene/physics-stack.simspec.json', import.meta.url), 'utf8'),
);

const box = (id, y, physics, extra = {}) => ({
  id,
  geo: 'box',
  size: 1,
  transform: { position: [0, y, 0] },
  physics,
  ...extra,
});
// A fixed floor whose top is at height 0.5, and a dynamic box of size 1 above it.
const floor = box(
  'floor',
  0,
  { type: 'fixed', collider: 'cuboid' },
  {
    size: 4,
    transform: { position: [0, 0, 0], scale: [1, 0.25, 1] },
  },
);
const dropSpec = (height) => ({
  entities: [floor, box('drop', height, { type: 'dynamic' })],
  systems: [{ type: 'physics' }],
});

describe('the 3D scene view in Chromium', { timeout: 280_000 }, () => {
  let suite;
  let page;
  const outside = [];

  before(async () => {
    suite = await startChromiumSuite('frontend-scene', { webgl: true });
    // The frame loop, the physics world and the loading boundary run on real time.
    page = await openDesktop(suite.browser, suite.site, { clock: 'real' });
    // Every request that leaves the machine is refused (as openDesktop does) and counted.
    page.context().on('request', (request) => {
      const { protocol, hostname } = new URL(request.url());
      if (
        !['data:', 'blob:'].includes(protocol) &&
        !['127.0.0.1', 'localhost'].includes(hostname)
      ) {
        outside.push(request.url());
      }
    });
  });

  after(async () => {
    await suite?.cleanup();
  });

  // Each test's views are taken down after it: views drawn in software all share the page's
  // frames, and a frame slower than the physics world's catch-up limit slows its bodies.
  const shown = [];
  afterEach(async () => {
    await page.evaluate(
      (keys) => keys.forEach((k) => window.__devodizProbes.closeSimulation(k)),
      shown.splice(0),
    );
  });

  const show = async (spec, options) => {
    const key = await page.evaluate(
      ([s, o]) => window.__devodizProbes.showSimulation(s, o),
      [spec, options],
    );
    shown.push(key);
    return key;
  };
  const objects = (key) => page.evaluate((k) => window.__devodizProbes.simObjects(k), key);
  const sceneOf = (key) => page.evaluate((k) => window.__devodizProbes.simScene(k), key);
  const untilObject = (key, id, timeout = FIRST_DRAW_MS) =>
    waitFor(async () => (await objects(key))?.[id] ?? null, { timeout, what: `${id} in ${key}` });
  const untilScene = (key) =>
    waitFor(async () => ((await sceneOf(key))?.drawn ? sceneOf(key) : null), {
      timeout: FIRST_DRAW_MS,
      what: `the scene of ${key} drawing`,
    });

  // The colour at (x, y) of the view's canvas, as [r, g, b], after a few frames were drawn.
  const pixel = (key, x, y) =>
    page.evaluate(
      ([k, px, py]) => {
        const canvas = document.querySelector(`[data-sim-view="${k}"] canvas`);
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const g = copy.getContext('2d');
        g.drawImage(canvas, 0, 0);
        const at = (v, size) => Math.round(v < 0 ? size / 2 : v);
        return [
          ...g.getImageData(at(px, canvas.width), at(py, canvas.height), 1, 1).data.slice(0, 3),
        ];
      },
      [key, x, y],
    );

  it('draws the default background, and the grid and ground as the scene asks', async () => {
    const plain = await show({ scene: { grid: false } });
    await untilScene(plain);
    const want = [0x0b, 0x0e, 0x1a];
    let seen = null;
    await waitFor(
      async () => {
        seen = await pixel(plain, -1, -1);
        return seen.every((c, i) => Math.abs(c - want[i]) <= 2);
      },
      { timeout: 5_000, what: 'the background drawn' },
    ).catch(() => assert.fail(`centre pixel ${seen} is not #0b0e1a`));
    assert.deepEqual((await sceneOf(plain)).floor, []);

    const standard = await show({});
    assert.deepEqual((await untilScene(standard)).floor, ['scene-grid']);
    const grounded = await show({ scene: { grid: false, ground: true } });
    assert.deepEqual((await untilScene(grounded)).floor, ['scene-ground']);
  });

  it('draws checker textures of scale 1 in colour B and of 2.5 in cells 102.4 px wide', async () => {
    const checker = (scale) => ({
      geo: 'plane',
      material: { texture: { kind: 'checker', scale, colorA: '#ffffff', colorB: '#ff0000' } },
    });
    const key = await show({
      entities: [
        { id: 'one', ...checker(1) },
        { id: 'many', ...checker(2.5) },
      ],
    });
    await untilObject(key, 'many');
    const row = (id, y) =>
      page.evaluate(([k, i, r]) => window.__devodizProbes.simTextureRow(k, i, r), [key, id, y]);
    const single = await row('one', 128);
    assert.equal(single.length, 256);
    assert.deepEqual([...new Set(single)], ['#ff0000']);
    // Row 0 of the cells: B, A, B, the last cut by the edge; rows 1 start with A.
    const top = await row('many', 10);
    const runs = [];
    top.forEach((colour, x) => {
      if (runs.at(-1)?.colour === colour) runs.at(-1).length += 1;
      else runs.push({ colour, from: x, length: 1 });
    });
    const solid = runs.filter((run) => run.colour === '#ff0000' || run.colour === '#ffffff');
    assert.deepEqual(
      solid.map((run) => run.colour),
      ['#ff0000', '#ffffff', '#ff0000'],
      JSON.stringify(runs),
    );
    // Cell borders at 102.4 and 204.8: an edge pixel may blend the two colours.
    assert.ok(Math.abs(solid[1].from - 102.4) <= 1.5, `second cell starts at ${solid[1].from}`);
    assert.ok(Math.abs(solid[2].from - 204.8) <= 1.5, `third cell starts at ${solid[2].from}`);
    assert.equal((await row('many', 150))[50], '#ffffff');
  });

  it('runs bloom before vignette whatever the list order, and no composer without effects', async () => {
    const key = await show({ scene: { post: ['vignette', 'bloom'] } });
    const effects = await waitFor(
      async () => {
        const scene = await sceneOf(key);
        return scene?.effects.length ? scene.effects : null;
      },
      { timeout: FIRST_DRAW_MS, what: 'the effects' },
    );
    assert.deepEqual(effects, ['BloomEffect', 'VignetteEffect']);
    const none = await show({});
    await untilScene(none);
    await sleep(300);
    assert.deepEqual((await sceneOf(none)).effects, []);
  });

  it('neither draws nor registers an entity whose visible is false', async () => {
    const key = await show({
      entities: [
        { id: 'shown', geo: 'sphere' },
        { id: 'hidden', geo: 'sphere', visible: false, children: [{ id: 'inner' }] },
      ],
    });
    await untilObject(key, 'shown');
    await sleep(300);
    assert.deepEqual(Object.keys(await objects(key)), ['shown']);
  });

  it('lets a dynamic box dropped on a fixed cuboid come to rest on it', async () => {
    const key = await show(dropSpec(3));
    await untilObject(key, 'drop');
    const started = (await sceneOf(key)).steps;
    let last = null;
    const restedAt = await waitFor(
      async () => {
        const [{ drop }, { steps }] = [await objects(key), await sceneOf(key)];
        const y = drop.position[1];
        const still = last !== null && Math.abs(y - last) < 0.002 && Math.abs(y - 1) < 0.05;
        last = y;
        return still ? steps : null;
      },
      { timeout: 30_000, interval: 100, what: 'the box at rest on the floor' },
    );
    assert.ok(restedAt - started <= REST_STEPS, `at rest after ${restedAt - started} steps`);
    assert.ok(Math.abs(last - 1) < 0.05, `rests at ${last}`);
  });

  it('holds bodies still while paused', async () => {
    const key = await show(dropSpec(3), { paused: true });
    const start = (await untilObject(key, 'drop')).position[1];
    await sleep(2_000);
    assert.equal((await objects(key)).drop.position[1], start);
    await page.evaluate((k) => window.__devodizProbes.setSimulationPaused(k, false), key);
    await waitFor(async () => (await objects(key)).drop.position[1] < start - 0.5, {
      timeout: 5_000,
      what: 'the box falling once resumed',
    });
  });

  it('lets bodies fall as fast at speed 2 as at speed 1', async () => {
    // Both views side by side in one page share its frames: the world of each takes as many
    // steps of 1/60 s per second, and its box falls as a free fall of that many steps.
    const slow = await show(dropSpec(200), { speed: 1, height: 200 });
    const fast = await show(dropSpec(200), { speed: 2, height: 200 });
    await untilObject(slow, 'drop');
    await untilObject(fast, 'drop');
    const read = async () =>
      page.evaluate(
        (keys) =>
          new Promise((done) =>
            requestAnimationFrame(() =>
              done(
                keys.map((k) => ({
                  steps: window.__devodizProbes.simScene(k).steps,
                  y: window.__devodizProbes.simObjects(k).drop.position[1],
                })),
              ),
            ),
          ),
        [slow, fast],
      );
    const first = await read();
    await sleep(1_500);
    const second = await read();
    const taken = second.map((s, i) => s.steps - first[i].steps);
    assert.ok(taken[0] > 20, `the world took ${taken[0]} steps in 1.5 s`);
    assert.ok(Math.abs(taken[1] / taken[0] - 1) <= 0.1, `steps at speed 1 and 2: ${taken}`);
    // In a free fall from rest, √(distance fallen) grows by √(g/2) × 1/60 s a step, whenever
    // the body began to fall.
    for (const [i, later] of second.entries()) {
      const grown = Math.sqrt(200 - later.y) - Math.sqrt(200 - first[i].y);
      const expected = Math.sqrt(9.81 / 2) * STEP * taken[i];
      assert.ok(
        Math.abs(grown / expected - 1) <= 0.05,
        `view ${i}: √fallen grew ${grown.toFixed(4)} in ${taken[i]} steps, not ${expected.toFixed(4)}`,
      );
    }
  });

  it('turns physics on for a spec of joints and bodies alone, with the default gravity', async () => {
    const key = await show({
      entities: [
        box('a', 2, { type: 'fixed' }),
        box('b', 0, {}, { transform: { position: [1.5, 2, 0] } }),
      ],
      joints: [{ type: 'rope', bodyA: 'a', bodyB: 'b', length: 2 }],
    });
    const gravity = await waitFor(async () => (await sceneOf(key))?.gravity ?? null, {
      timeout: FIRST_DRAW_MS,
      what: 'the physics world',
    });
    assert.deepEqual(
      gravity.map((g) => Math.round(g * 1000) / 1000),
      [0, -9.81, 0],
    );
    // The rope holds the swinging box within its length of the fixed one.
    await sleep(1_500);
    const { a, b } = await objects(key);
    const apart = Math.hypot(...a.position.map((v, i) => v - b.position[i]));
    assert.ok(apart <= 2.1, `the rope let the boxes ${apart.toFixed(2)} apart`);
  });

  it('draws an environment and a label with no request leaving the machine', async () => {
    const key = await show({
      scene: { environment: 'sunset' },
      entities: [{ id: 'tag', geo: 'sphere', label: { text: 'Héllo, scène ✓ 雪' } }],
    });
    // The scene chunk is loaded by now: only the environment, font and engine are new.
    const started = Date.now();
    const labels = await waitFor(
      async () => {
        const scene = await sceneOf(key);
        return scene?.labels.length && (await objects(key))?.tag ? scene.labels : null;
      },
      { timeout: LABEL_LIMIT_MS, what: 'the label laid out' },
    );
    const took = Date.now() - started;
    console.log(`label drawn in ${took} ms (goal ${LABEL_MS} ms)`);
    // The font has no glyph for the last character: it is left out rather than fetched.
    assert.deepEqual(labels, ['Héllo, scène ✓ ']);
    await sleep(500);
    assert.deepEqual(outside, []);
  });

  it('draws the Physics Stack preset with its boxes on the floor', async () => {
    const key = await show(physicsStack, { height: 420 });
    await untilObject(key, 'b1');
    await waitFor(async () => (await objects(key)).b3.position[1] < 1.5, {
      timeout: 6_000,
      what: 'the ball landed on the stack',
    });
    const positions = await objects(key);
    for (const id of ['b1', 'b2', 'b3']) {
      assert.ok(
        positions[id].position[1] > -1.9,
        `${id} is above the floor: ${positions[id].position}`,
      );
    }
  });
});
