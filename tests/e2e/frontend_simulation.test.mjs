// Simulation views in Chromium, through the test build's probes: p5 sketches and d3 scripts
// drawn in their sandbox frames, their messages, pause, redraws, and what assistant code in a
// frame can reach (nothing of the page, the bridge, storage or the network).
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { agentUrl, openDesktop, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';
import { escapeCode, escapes, escapeRows, tickEscapeCode } from './lib/sim-escapes.mjs';

const p5Spec = (sketch) => ({ engine: 'p5', code: { sketch } });
const d3Spec = (script, data) => ({ engine: 'd3', code: { script }, data });

describe('simulation views in Chromium', { timeout: 150_000 }, () => {
  let suite;
  let page;

  before(async () => {
    suite = await startChromiumSuite('frontend-simulation');
    // The frames' draw loops and the hosts' deadlines run on real time.
    page = await openDesktop(suite.browser, suite.site, { clock: 'real' });
  });

  after(async () => {
    await suite?.cleanup();
  });

  const show = (spec, options) =>
    page.evaluate(([s, o]) => window.__devodizProbes.showSimulation(s, o), [spec, options]);

  // The sandbox frame of the view `key`.
  const frameOf = (key) =>
    waitFor(
      async () => {
        for (const frame of page.frames()) {
          const element = await frame.frameElement().catch(() => null);
          const owner = await element?.evaluate(
            (e) => e.closest('[data-sim-view]')?.dataset.simView,
          );
          if (owner === key) return frame;
        }
        return null;
      },
      { what: `the sandbox frame of ${key}` },
    );

  const host = (key) => `[data-sim-view="${key}"]`;
  const messageOf = (key) =>
    page.evaluate(
      (h) => document.querySelector(`${h} [data-testid="sim-message"]`)?.textContent ?? null,
      host(key),
    );
  const untilDrawn = (key) =>
    until(
      page,
      (h) => document.querySelector(`${h} [data-drawn="true"]`) !== null,
      host(key),
      `${key} drawn`,
      // A first drawing loads its library into a new sandbox frame: seconds on a loaded machine.
      30_000,
    );
  const simErrors = () => page.evaluate(() => window.__devodizProbes.simErrors());

  it('draws a global-style sketch, at 600 × 400 where its area has no size', async () => {
    const sketch =
      'function setup() { p.createCanvas(width, height); }\n' +
      'function draw() { p.background(255, 0, 0); p.canvas.dataset.frames = p.frameCount; }';
    const key = await show(p5Spec(sketch));
    await untilDrawn(key);
    const frame = await frameOf(key);
    const drawn = await frame.evaluate(() => {
      const canvas = document.querySelector('canvas');
      const [r, g, b] = canvas.getContext('2d').getImageData(2, 2, 1, 1).data;
      return { rgb: [r, g, b], width: canvas.width, inFrame: window.innerWidth };
    });
    assert.deepEqual(drawn.rgb, [255, 0, 0]);
    assert.equal(drawn.width, drawn.inFrame, 'the canvas takes the width of its area');

    const empty = await show(p5Spec(sketch), { height: 0, width: 0 });
    const emptyFrame = await frameOf(empty);
    const size = await waitFor(
      () =>
        emptyFrame.evaluate(() => {
          const canvas = document.querySelector('canvas');
          return canvas && [canvas.width, canvas.height];
        }),
      { what: 'the canvas of the empty area' },
    );
    assert.deepEqual(size, [600, 400]);
    // Without a setup of its own the sketch still gets a canvas of its area's size.
    const bare = await show(p5Spec('p.draw = () => p.background(0);'), { height: 0, width: 0 });
    const bareFrame = await frameOf(bare);
    assert.deepEqual(
      await waitFor(() =>
        bareFrame.evaluate(() => {
          const canvas = document.querySelector('canvas');
          return canvas && [canvas.width, canvas.height];
        }),
      ),
      [600, 400],
    );
  });

  it('shows a syntax error and reports it once on the channel', async () => {
    const before = (await simErrors()).length;
    const key = await show(p5Spec('function setup( {'));
    await until(
      page,
      (h) => document.querySelector(`${h} [data-testid="sim-message"]`),
      host(key),
      'the message',
    );
    assert.equal(await messageOf(key), '⚠ sketch has a syntax error');
    const style = await page.evaluate((h) => {
      const s = getComputedStyle(document.querySelector(`${h} [data-testid="sim-message"]`));
      return [s.fontSize, s.color];
    }, host(key));
    assert.deepEqual(style, ['13px', 'rgba(0, 0, 0, 0.5)']);
    await settle(300);
    const reported = (await simErrors()).slice(before);
    assert.equal(reported.length, 1, JSON.stringify(reported));
    assert.match(reported[0], /^code compile error: \S/);
  });

  it('stops frameCount while paused and goes on when resumed', async () => {
    const key = await show(
      p5Spec('function draw() { p.background(200); p.canvas.dataset.frames = p.frameCount; }'),
    );
    await untilDrawn(key);
    const frame = await frameOf(key);
    const frames = () =>
      frame.evaluate(() => Number(document.querySelector('canvas')?.dataset.frames ?? 0));
    await waitFor(async () => (await frames()) > 3, { what: 'a few frames' });
    await page.evaluate((k) => window.__devodizProbes.setSimulationPaused(k, true), key);
    await settle(300);
    const paused = await frames();
    await settle(600);
    assert.equal(await frames(), paused, 'no frame while paused');
    await page.evaluate((k) => window.__devodizProbes.setSimulationPaused(k, false), key);
    await waitFor(async () => (await frames()) > paused + 3, { what: 'frames after resuming' });
  });

  it('draws d3 into a viewBox of 640 × 420 and redraws from an empty container on new data', async () => {
    const script =
      'svg.append("g").attr("class", "run");\n' +
      'svg.selectAll("circle").data(data).join("circle").attr("r", (d) => d).attr("cx", width / 2);';
    const key = await show(d3Spec(script, [5, 10, 15]), { height: 0, width: 0 });
    await untilDrawn(key);
    const frame = await frameOf(key);
    const drawing = () =>
      frame.evaluate(() => ({
        svgs: document.querySelectorAll('svg').length,
        viewBox: document.querySelector('svg')?.getAttribute('viewBox'),
        runs: document.querySelectorAll('g.run').length,
        radii: [...document.querySelectorAll('circle')].map((c) => c.getAttribute('r')),
      }));
    assert.deepEqual(await drawing(), {
      svgs: 1,
      viewBox: '0 0 640 420',
      runs: 1,
      radii: ['5', '10', '15'],
    });
    await page.evaluate(
      ([k, s]) => window.__devodizProbes.setSimulationSpec(k, s),
      [key, d3Spec(script, [7])],
    );
    await waitFor(async () => (await drawing()).radii.join() === '7', { what: 'the redraw' });
    assert.deepEqual(await drawing(), { svgs: 1, viewBox: '0 0 640 420', runs: 1, radii: ['7'] });
  });

  it('lets no sketch, script or tick code reach the page, the bridge, storage or the network', async () => {
    // A desktop of its own: its three views sit in view, where the frames' animation frames
    // run (Chromium holds them back in frames out of sight).
    await page.context().close();
    page = await openDesktop(suite.browser, suite.site, { clock: 'real' });
    const views = {
      sketch: () =>
        show(
          p5Spec(
            `${escapeCode(agentUrl, '((t) => { p.canvas.dataset.escapes = t; })')}\np.draw = () => {};`,
          ),
        ),
      script: () => show(d3Spec(escapeCode(agentUrl, '((t) => svg.attr("data-escapes", t))'), [])),
      tick: () =>
        page.evaluate(
          (code) => window.__devodizProbes.showTickCode(code),
          tickEscapeCode(agentUrl),
        ),
    };
    for (const [kind, open] of Object.entries(views)) {
      const frame = await frameOf(await open());
      const outcomes = JSON.parse(
        await waitFor(
          () => frame.evaluate(() => document.querySelector('[data-escapes]')?.dataset.escapes),
          { timeout: 20_000, what: `the ${kind}'s outcomes` },
        ),
      );
      assert.equal(Object.keys(outcomes).length, escapeRows(agentUrl).length, kind);
      assert.deepEqual(escapes(outcomes), [], `${kind}: ${JSON.stringify(outcomes)}`);
    }
    await settle(500);
    const reached = (await suite.agent.requests()).filter((r) => r.target.includes('escape'));
    assert.deepEqual(reached, []);
  });
});
