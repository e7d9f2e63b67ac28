// Scene motion in Chromium (WebGL drawn in software), read through the test build's probes:
// tick code in its sandbox frame, particle spin, the live stream against the stand-in agent
// (events over the test build's HTTP path), and the simulation widgets placed by SPAWN_UI.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { openDesktop, startChromiumSuite } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

/** A first scene loads its chunk: seconds on a loaded two-core machine. */
const FIRST_DRAW_MS = 30_000;
/**
 * Stream frames move a drawn entity within this (the stand-in sends 30 a second): the goal,
 * printed. The wait allows STREAM_LIMIT_MS, since a machine loaded many times over its cores
 * draws a software-WebGL frame every few hundred milliseconds.
 */
const STREAM_MOVE_MS = 2_000;
const STREAM_LIMIT_MS = 10_000;
/** A stop follows the late start reply this soon. */
const LATE_STOP_MS = 2_000;
/** What the agent's start and stop requests take to show in its log. */
const REQUEST_MS = 10_000;

const START = '/api/sim/stream/start';
const STOP = '/api/sim/stream/stop';

describe('scene motion in Chromium', { timeout: 280_000 }, () => {
  let suite;
  let page;
  const shown = [];

  before(async () => {
    suite = await startChromiumSuite('frontend-scene-motion', { webgl: true });
    page = await openDesktop(suite.browser, suite.site, { clock: 'real' });
    await waitFor(async () => (await suite.agent.state()).event_streams === 1, {
      what: "the page's event stream",
    });
    // The scene's chunk loads once, before any timed view: on a loaded machine its loading
    // would hold back the first view's sandbox frame past the frame's start-up limit.
    const warm = await page.evaluate(() =>
      window.__devodizProbes.showSimulation({ entities: [{ id: 'w' }] }),
    );
    await waitFor(() => page.evaluate((k) => window.__devodizProbes.simObjects(k)?.w, warm), {
      timeout: FIRST_DRAW_MS,
      what: 'the first scene',
    });
    await page.evaluate((k) => window.__devodizProbes.closeSimulation(k), warm);
  });

  after(async () => {
    await suite?.cleanup();
  });

  afterEach(async () => {
    await page.evaluate(
      (keys) => keys.forEach((k) => window.__devodizProbes.closeSimulation(k)),
      shown.splice(0),
    );
    await suite.agent.clearRoutes();
  });

  const probe = (name, ...args) =>
    page.evaluate(([n, a]) => window.__devodizProbes[n](...a), [name, args]);
  const show = async (spec, options = {}) => {
    const key = await probe('showSimulation', spec, options);
    shown.push(key);
    return key;
  };
  const objects = (key) => probe('simObjects', key);
  const untilObject = (key, id, timeout = FIRST_DRAW_MS) =>
    waitFor(async () => (await objects(key))?.[id] ?? null, { timeout, what: `${id} in ${key}` });
  const position = async (key, id) => (await objects(key))?.[id]?.position;
  // Resolves after `n` of the page's animation frames: time for movers to have run.
  const frames = (n) =>
    page.evaluate(
      (count) =>
        new Promise((resolve) => {
          let left = count;
          const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
          requestAnimationFrame(step);
        }),
      n,
    );
  const bodiesOf = async (path) =>
    (await suite.agent.requestsTo(path)).map((r) => JSON.parse(r.body || '{}'));
  const one = { id: 'x', geo: 'sphere', size: 0.5 };

  describe('tick code in the sandbox frame', () => {
    it('lifts x steadily, finds no unknown id, and keeps `this` until the text changes', async () => {
      const code =
        'const x = api.get("x"); x.position.y += dt;' +
        'this.frames = (this.frames || 0) + 1; x.position.x = this.frames;' +
        'x.position.z = api.get("nobody") === null && api.count === 1 ? 1 : -1;';
      const key = await show({ entities: [one], code: { tick: code } });
      await untilObject(key, 'x');
      let seen;
      const first = await waitFor(
        async () => ((seen = await position(key, 'x'))[0] > 2 ? seen : null),
        {
          timeout: FIRST_DRAW_MS,
          what: 'the tick code running',
        },
      ).catch(async (e) =>
        assert.fail(`${e.message}: x at ${seen}; errors ${await probe('simErrors')}`),
      );
      await frames(10);
      const later = await position(key, 'x');
      assert.ok(later[1] > first[1], `y rose: ${first} → ${later}`);
      assert.ok(later[0] > first[0], `the count went on: ${first} → ${later}`);
      assert.equal(later[2], 1);
      // The same code under another text starts from an empty state object.
      await probe('setSimulationSpec', key, {
        entities: [one],
        code: { tick: `${code}\n// again` },
      });
      await waitFor(async () => (await position(key, 'x'))[0] < later[0], {
        timeout: 10_000,
        what: 'the count starting again',
      });
    });

    it('switches off code that throws every frame after three, reported once', async () => {
      const before = (await probe('simErrors')).length;
      const key = await show({
        entities: [one],
        systems: [{ type: 'spin', target: 'x' }],
        code: { tick: 'throw new Error("every frame")' },
      });
      await untilObject(key, 'x');
      await waitFor(async () => (await objects(key)).x.rotation[1] > 1, {
        timeout: 20_000,
        what: 'many frames run',
      });
      const heard = (await probe('simErrors')).slice(before);
      assert.deepEqual(heard, ['sim/tick runtime error: every frame']);
    });

    it('spins particles at speed 0 and holds them while paused', async () => {
      const key = await show(
        { systems: [{ type: 'particles', count: 40, speed: 1 }] },
        { speed: 0 },
      );
      const turned = () => probe('simScene', key).then((s) => s?.particles?.[0] ?? 0);
      await waitFor(async () => (await turned()) > 0.2, {
        timeout: FIRST_DRAW_MS,
        what: 'the field turning',
      });
      await probe('setSimulationPaused', key, true);
      await frames(2);
      const held = await turned();
      await frames(20);
      assert.equal(await turned(), held);
    });
  });

  describe('the live stream against the stand-in', () => {
    const streamed = (stream) => ({ entities: [one, { ...one, id: 'y' }], stream });

    it('moves the entity within 2 s by its own frames and ignores another stream’s', async () => {
      await suite.agent.control('requests/clear');
      const key = await show(streamed({ solver: 'custom', fps: 30, params: { ids: ['x'] } }));
      await untilObject(key, 'x');
      const since = Date.now();
      await waitFor(async () => Math.hypot(...(await position(key, 'x'))) > 1.5, {
        timeout: STREAM_LIMIT_MS,
        what: 'x on the stream’s circle',
      });
      console.log(`moved by the stream in ${Date.now() - since} ms (goal ${STREAM_MOVE_MS} ms)`);
      const [{ stream }] = await bodiesOf(START);
      assert.deepEqual(stream.params, { ids: ['x'] });
      assert.equal(stream.fps, 30);

      // Frames of a stream this view did not start move nothing.
      await suite.agent.emit('sim_frame', { stream_id: 'not-mine', positions: { y: [6, 6, 6] } });
      await frames(20);
      assert.deepEqual(await position(key, 'y'), [0, 0, 0]);
    });

    it('stays still and silent on a refusal, and restarts when the stream changes', async () => {
      await suite.agent.control('requests/clear');
      const errors = [];
      const listen = (m) => m.type() === 'error' && errors.push(m.text());
      page.on('console', listen);
      await suite.agent.route({ method: 'POST', path: START, json: { ok: false } });
      const refused = await show(streamed({ fps: 20 }));
      await untilObject(refused, 'x');
      await waitFor(async () => (await bodiesOf(START)).length === 1, {
        timeout: REQUEST_MS,
        what: 'the start',
      });
      await suite.agent.emit('sim_frame', { stream_id: '', positions: { x: [3, 3, 3] } });
      await frames(20);
      assert.deepEqual(await position(refused, 'x'), [0, 0, 0]);
      page.off('console', listen);
      assert.deepEqual(
        errors.filter((e) => e.includes('StreamDriver')),
        [],
      );
      // Stops of the streams of earlier tests may still arrive; the refused view sends none.
      const ownStops = async () =>
        (await bodiesOf(STOP)).filter((b) => !/^stream-\d+$/.test(b.stream_id));
      assert.deepEqual(await ownStops(), []);

      await suite.agent.route({
        method: 'POST',
        path: START,
        json: { ok: true, stream_id: 'one' },
      });
      const key = await show(streamed({ fps: 20 }));
      await waitFor(async () => (await bodiesOf(START)).length === 2, {
        timeout: REQUEST_MS,
        what: 'the second start',
      });
      await untilObject(key, 'x');
      // Sent until it lands: the view listens once the start's reply is read.
      await waitFor(
        async () => {
          await suite.agent.emit('sim_frame', { stream_id: 'one', positions: { x: [0, 1, 0] } });
          return (await position(key, 'x'))[1] > 0.9;
        },
        { timeout: REQUEST_MS, interval: 200, what: 'x moved by stream one' },
      );
      await probe('setSimulationSpec', key, streamed({ fps: 25 }));
      await waitFor(async () => (await bodiesOf(START)).length === 3, {
        timeout: REQUEST_MS,
        what: 'the new stream started',
      });
      assert.deepEqual(await ownStops(), [{ stream_id: 'one' }]);
      assert.equal((await bodiesOf(START))[2].stream.fps, 25);
    });

    it('stops the stream whose start was answered after the view closed', async () => {
      await suite.agent.control('requests/clear');
      await suite.agent.route({
        method: 'POST',
        path: START,
        json: { ok: true, stream_id: 'late' },
        delay_ms: 1_000,
      });
      const key = await show(streamed({}));
      await waitFor(async () => (await bodiesOf(START)).length === 1, {
        timeout: FIRST_DRAW_MS,
        what: 'the start sent',
      });
      await probe('closeSimulation', key);
      // Only the late stream's stop counts: those of earlier tests' streams may still arrive.
      const late = async () => (await bodiesOf(STOP)).filter((b) => b.stream_id === 'late');
      await waitFor(async () => (await late()).length === 1, {
        timeout: 1_000 + LATE_STOP_MS,
        what: 'the stop of the late stream',
      });
      assert.deepEqual(await late(), [{ stream_id: 'late' }]);
    });
  });

  describe('the simulation widgets', () => {
    // The earlier tests' widgets stay on the desktop: the new one is the frame whose view key
    // was not there before.
    const viewKeys = () =>
      page.getByTestId('sim-frame').evaluateAll((all) => all.map((e) => e.dataset.simView));
    const spawn = async (component) => {
      const known = new Set(await viewKeys());
      await suite.agent.emit('SPAWN_UI', { query: 'a scene', components: [component] });
      const key = await waitFor(
        async () => (await viewKeys()).find((k) => k && !known.has(k)) ?? null,
        { timeout: FIRST_DRAW_MS, what: 'the new simulation widget' },
      );
      const frame = page.locator(`[data-testid="sim-frame"][data-sim-view="${key}"]`);
      return { frame, key };
    };
    const camera = async (key) => (await probe('simScene', key))?.camera;

    it('draws one blue cube under a circling camera when a node has neither `spec` nor shapes', async () => {
      const { frame, key } = await spawn({ type: 'simulation' });
      await untilObject(key, 's0');
      assert.deepEqual(Object.keys(await objects(key)), ['s0']);
      assert.equal(await frame.evaluate((e) => e.offsetHeight), 340);
      const start = await camera(key);
      await waitFor(async () => (await camera(key))[0] !== start[0], {
        timeout: 10_000,
        what: 'the camera moving',
      });
      // The play button pauses, and says so.
      const play = frame.getByRole('button', { name: 'Pause' });
      await play.click();
      await frame.getByRole('button', { name: 'Play' }).waitFor({ timeout: 5_000 });
      assert.equal(
        await frame.getByRole('button', { name: 'Wireframe' }).getAttribute('aria-pressed'),
        'false',
      );
      await frame.getByRole('button', { name: 'Wireframe' }).click();
      assert.equal(
        await frame.getByRole('button', { name: 'Wireframe' }).getAttribute('aria-pressed'),
        'true',
      );
      assert.match(await frame.innerText(), /Drag to orbit • Scroll to zoom/);
    });

    it('draws a still sphere at x = 1 under "3D Scene" for a widget_3d', async () => {
      const { frame, key } = await spawn({
        type: 'widget_3d',
        shapes: [{ type: 'sphere', x: 1 }],
        autoRotate: false,
      });
      const sphere = await untilObject(key, 's0');
      assert.deepEqual(sphere.position, [1, 0, 0]);
      assert.equal(await frame.evaluate((e) => e.offsetHeight), 300);
      const header = frame.locator('xpath=..').locator('span', { hasText: /3D Scene/i });
      assert.equal(await header.innerText(), '3D SCENE');
      const start = await camera(key);
      await frames(30);
      assert.deepEqual(await camera(key), start);
    });

    for (const [node, want] of [
      [{ height: 500, spec: { scene: { height: 420 } } }, 500],
      [{ spec: { scene: { height: 420 } } }, 420],
      [{ spec: {} }, 340],
      [{ height: 'tall', spec: {} }, 340],
    ]) {
      it(`sizes a 3d_scene ${JSON.stringify(node)} at ${want} px`, async () => {
        const { frame } = await spawn({ type: '3d_scene', ...node });
        assert.equal(await frame.evaluate((e) => e.offsetHeight), want);
      });
    }

    it('shows "⚠ WebGL unavailable" with its buttons when the scene cannot be drawn', async () => {
      const broken = await openDesktop(suite.browser, suite.site, { clock: 'real' });
      await broken.addInitScript(() => {
        HTMLCanvasElement.prototype.getContext = () => null;
      });
      await broken.reload();
      await waitFor(async () => (await suite.agent.state()).event_streams >= 2, {
        what: 'the second page’s event stream',
      });
      await suite.agent.emit('SPAWN_UI', { components: [{ type: 'scene_3d', spec: {} }] });
      const frame = broken.getByTestId('sim-frame').last();
      await frame.getByText('⚠ WebGL unavailable').waitFor({ timeout: FIRST_DRAW_MS });
      assert.equal(await frame.getByRole('button').count(), 2);
      await broken.context().close();
    });
  });
});
