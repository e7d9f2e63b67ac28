// Simulation views in the real shell: a p5 sketch and a d3 chart drawn inside their sandbox
// frames (the screenshot sim-2d.png), and sketch, script and tick code in those frames reaching
// for the bridge, the shell's commands, storage and the network, and getting none of them. Then
// the Simulation Studio opened from the keyboard, its files landing in the downloads folder
// (the screenshots sim-studio.png and, on a larger screen, sim-studio-1920.png).
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { sleep, waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';
import { escapeCode, escapeRows, escapes, tickEscapeCode } from './lib/sim-escapes.mjs';

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';
const CONTROL = '\uE009';
const SHIFT = '\uE008';
/** From the shortcut to the preset's first drawn frame, chunks loaded. */
const STUDIO_DRAWN_MS = 5_000;
/** A file handed to the engine's downloads is in the folder by then. */
const DOWNLOAD_MS = 5_000;
/** How long a recording runs before it is stopped. */
const RECORD_MS = 1_500;

/** A shell of its own loads the scene's libraries afresh: only the layout is checked there. */
const LAYOUT_DRAWN_MS = 30_000;

// Opens the Studio as a user would and waits for its preset's first drawn frame.
async function openStudio(session, timeout = STUDIO_DRAWN_MS) {
  await session.chord(CONTROL, SHIFT, 'm');
  await waitFor(
    () => session.exec(() => window.__devodizProbes.simScene('studio')?.drawn === true),
    { timeout, what: 'the studio preset drawn' },
  );
}

// Clicks, as a pointer would, the Studio's button that reads `text` (or carries it as its title).
async function clickButton(session, text) {
  await session.exec((t) => {
    document.querySelector('[data-click-target]')?.removeAttribute('data-click-target');
    const button = [...document.querySelectorAll('[data-testid="simulation-studio"] button')].find(
      (b) => b.textContent.trim() === t || b.title === t,
    );
    button?.setAttribute('data-click-target', '');
  }, text);
  await session.click(await session.find('[data-click-target]'));
}

describe('simulation views in the real shell', { timeout: 240_000 }, () => {
  let desktop;
  let listener;
  const heard = [];

  before(async () => {
    // A loopback server of the test's own: anything the frames send would land here.
    listener = createServer((req, res) => {
      heard.push(req.url);
      res.end('reached');
    });
    await new Promise((ok) => listener.listen(0, '127.0.0.1', ok));
    desktop = await startRealDesktop('sim-shell');
  });

  after(async () => {
    await desktop?.stop();
    await new Promise((ok) => listener?.close(ok) ?? ok());
  });

  const target = () => `http://127.0.0.1:${listener.address().port}`;
  const show = (spec, options) =>
    desktop.session.exec(
      (s, o) => window.__devodizProbes.showSimulation(s, o ?? undefined),
      spec,
      options ?? null,
    );
  const untilDrawn = (key) =>
    waitFor(
      () =>
        desktop.session.exec(
          (k) => document.querySelector(`[data-sim-view="${k}"] [data-drawn="true"]`) !== null,
          key,
        ),
      { timeout: 20_000, what: `${key} drawn` },
    );
  // Runs `fn` inside the sandbox frame of the view `key`.
  const inFrame = async (key, fn) => {
    const frame = await desktop.session.find(`[data-sim-view="${key}"] iframe`);
    await desktop.session.request('POST', '/frame', { id: { [ELEMENT_KEY]: frame } });
    try {
      return await desktop.session.exec(fn);
    } finally {
      await desktop.session.request('POST', '/frame/parent', {});
    }
  };

  it('draws a p5 sketch and a d3 chart inside their sandbox frames', async () => {
    const sketch = await show(
      {
        engine: 'p5',
        code: {
          sketch:
            'function setup() { p.createCanvas(width, height); p.noStroke(); }\n' +
            'function draw() { p.background(20, 30, 60); p.fill(255, 140, 0);' +
            ' p.circle(width / 2 + 80 * Math.sin(p.frameCount / 20), height / 2, 90); }',
        },
      },
      { height: 240 },
    );
    const chart = await show(
      {
        engine: 'd3',
        code: {
          script:
            'const x = d3.scaleBand().domain(data.map((d, i) => i)).range([20, width - 20]).padding(0.2);\n' +
            'const y = d3.scaleLinear().domain([0, d3.max(data)]).range([height - 20, 20]);\n' +
            'svg.selectAll("rect").data(data).join("rect").attr("x", (d, i) => x(i))' +
            '.attr("y", (d) => y(d)).attr("width", x.bandwidth()).attr("height", (d) => height - 20 - y(d))' +
            '.attr("fill", "steelblue");',
        },
        data: [4, 8, 15, 16, 23, 42],
      },
      { height: 240 },
    );
    await untilDrawn(sketch);
    await untilDrawn(chart);
    const pixel = await inFrame(sketch, () => {
      const canvas = document.querySelector('canvas');
      return [...canvas.getContext('2d').getImageData(1, 1, 1, 1).data.slice(0, 3)];
    });
    assert.deepEqual(pixel, [20, 30, 60]);
    assert.equal(await inFrame(chart, () => document.querySelectorAll('svg rect').length), 6);
    await sleep(500);
    await desktop.screenshot('sim-2d.png');
  });

  it('lets no sketch, script or tick code reach the bridge, the shell, storage or the network', async () => {
    const file = join(desktop.home.dir, 'escaped');
    const code = (sink) => escapeCode(target(), sink, { file });
    const sketch = await show({
      engine: 'p5',
      code: { sketch: `${code('((t) => { p.canvas.dataset.escapes = t; })')}\np.draw = () => {};` },
    });
    const script = await show({
      engine: 'd3',
      code: { script: code('((t) => svg.attr("data-escapes", t))') },
      data: [],
    });
    const tick = await desktop.session.exec(
      (c) => window.__devodizProbes.showTickCode(c),
      tickEscapeCode(target(), { file }),
    );
    for (const key of [sketch, script, tick]) {
      const outcomes = JSON.parse(
        await waitFor(
          () =>
            inFrame(key, () =>
              document.querySelector('[data-escapes]')?.getAttribute('data-escapes'),
            ),
          { timeout: 20_000, what: `the outcomes of ${key}` },
        ),
      );
      assert.equal(Object.keys(outcomes).length, escapeRows(target(), { file }).length, key);
      assert.deepEqual(escapes(outcomes), [], `${key}: ${JSON.stringify(outcomes)}`);
    }
    await sleep(1_000);
    assert.equal(existsSync(file), false, 'run_command ran');
    assert.deepEqual(heard, []);
    const reached = (await desktop.agent.requests()).filter((r) => r.target.includes('escape'));
    assert.deepEqual(reached, []);
  });

  it('opens the Studio with Ctrl+Shift+M and saves its files in the downloads folder', async () => {
    const { session } = desktop;
    const downloads = join(desktop.home.home, 'Downloads');
    // The shell reserves a download's name with an empty file, which the finished download
    // replaces in one rename: a name counts as saved once its file holds something.
    const saved = () =>
      existsSync(downloads)
        ? readdirSync(downloads).filter(
            (name) => (statSync(join(downloads, name), { throwIfNoEntry: false })?.size ?? 0) > 0,
          )
        : [];
    await openStudio(session);
    await session.exec(() => {
      window.__studioErrors = [];
      window.addEventListener('error', (e) => window.__studioErrors.push(String(e.message)));
      window.addEventListener('unhandledrejection', (e) =>
        window.__studioErrors.push(String(e.reason)),
      );
    });
    await desktop.screenshot('sim-studio.png');
    await clickButton(session, 'Spec JSON');
    await clickButton(session, 'Export .json');
    await waitFor(() => saved().includes('torus_knot.simspec.json'), {
      timeout: DOWNLOAD_MS,
      what: 'the exported spec in the downloads folder',
    });
    const exported = JSON.parse(readFileSync(join(downloads, 'torus_knot.simspec.json'), 'utf8'));
    assert.equal(exported.title, 'Torus Knot');
    // Recording records a video, or (where the engine has no encoder) changes nothing at all.
    await clickButton(session, 'Record video');
    const recording = await session.exec(() =>
      [...document.querySelectorAll('[data-testid="simulation-studio"] button')].some(
        (b) => b.textContent.trim() === 'Stop recording',
      ),
    );
    if (recording) {
      await sleep(RECORD_MS);
      await clickButton(session, 'Stop recording');
      const video = await waitFor(() => saved().find((f) => /^torus_knot_\d+\.webm$/.test(f)), {
        timeout: DOWNLOAD_MS,
        what: 'the video in the downloads folder',
      });
      assert.ok(statSync(join(downloads, video)).size > 0);
    } else {
      assert.deepEqual(
        saved().filter((f) => f.endsWith('.webm')),
        [],
      );
    }
    assert.deepEqual(await session.exec(() => window.__studioErrors), []);
  });
});

describe('the Simulation Studio on a large screen', { timeout: 120_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('sim-studio-1920', { screen: '1920x1080' });
  });

  after(async () => {
    await desktop?.stop();
  });

  it('lays the Studio out full screen', async () => {
    await openStudio(desktop.session, LAYOUT_DRAWN_MS);
    await desktop.screenshot('sim-studio-1920.png');
  });
});
