// The Simulation Studio in Chromium (WebGL drawn in software) against the stand-in agent:
// opening on its preset, generating, editing and repairing through scripted agent replies,
// the keys of undo, the JSON drawer, the files it hands to downloads, the fix bar fed by a
// sketch that does not compile, a preview whose graphics fail, and Reset while paused.
import assert from 'node:assert/strict';
import { statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startChromiumSuite, until } from './lib/frontend-page.mjs';
import { sleep, waitFor } from './lib/harness.mjs';

/** The Studio's chunk and the scene's libraries load on a loaded two-core machine. */
const OPEN_MS = 30_000;
/** An agent that is gone is reported this soon. */
const UNREACHABLE_MS = 10_000;
/** A reply, a sandbox frame's start or a download, on a loaded machine. */
const STEP_MS = 15_000;
/** A paused scene is watched this long for a change (several frames on a loaded machine). */
const PAUSE_WATCH_MS = 3_000;
/** The sun's spin watched to tell the earth's speed against it, radians. */
const SUN_TURN = 0.03;
/** The sun turns that far by then, on a machine drawing a few frames a second. */
const ORBIT_WATCH_MS = 30_000;

const STUDIO = '[data-testid="simulation-studio"]';

function look() {
  const root = document.querySelector('[data-testid="simulation-studio"]');
  if (!root) return null;
  return {
    title: root.querySelector('[data-testid="sim-title"]')?.textContent ?? null,
    canvas: root.querySelector('[data-testid="sim-preview"] canvas') !== null,
    undo: root.querySelector('button[title="Undo (⌘Z)"]')?.disabled ?? null,
    errorBar: root.querySelector('[data-testid="sim-error-bar"]')?.textContent ?? null,
    fixBar: root.querySelector('[data-testid="sim-fix-bar"] span')?.textContent ?? null,
    fixButton: root.querySelector('[data-testid="sim-fix-bar"] button')?.textContent.trim() ?? null,
    chat: [...root.querySelectorAll('[data-testid="sim-chat"] [data-role]')].map(
      (m) => `${m.dataset.role}: ${m.firstChild?.textContent ?? ''}`,
    ),
    preview: root.querySelector('[data-testid="sim-preview"]')?.textContent ?? '',
    prompt: root.querySelector('input[aria-label="Simulation prompt"]')?.value ?? null,
    drawer: root.querySelector('textarea[aria-label="Spec JSON"]')?.value ?? null,
    drawerError: root.querySelector('[data-testid="sim-drawer-error"]')?.textContent ?? null,
  };
}

describe('the Simulation Studio in Chromium', { timeout: 280_000 }, () => {
  let suite;
  let page;
  let files;

  before(async () => {
    suite = await startChromiumSuite('frontend-simulation-studio', {
      webgl: true,
      desktop: { clock: 'real' },
    });
    ({ page } = suite);
    files = suite.agent.home.dir;
  });

  after(async () => {
    await suite?.cleanup();
  });

  const shows = (check, what, timeout = STEP_MS) =>
    until(
      page,
      ([fn, want]) => {
        const got = new Function(`return (${fn})()`)();
        return got && new Function('got', `return (${want})(got)`)(got) ? got : null;
      },
      [look.toString(), check.toString()],
      what,
      timeout,
    ).catch(async (e) => {
      const now = await page.evaluate(look);
      throw new Error(`${e.message}; now ${JSON.stringify(now)}\n${page.consoleLines.join('\n')}`);
    });
  const click = (text) =>
    page.locator(STUDIO).getByRole('button', { name: text, exact: true }).click();
  const typeInto = async (selector, text) => {
    await page.click(selector);
    await page.keyboard.type(text, { delay: 10 });
  };
  // Through the drawer's import button and the file chooser it opens; the drawer is closed
  // before and after.
  const importSpec = async (name, spec) => {
    const path = join(files, name);
    writeFileSync(path, JSON.stringify(spec));
    await click('Spec JSON');
    const [chooser] = await Promise.all([
      page.waitForEvent('filechooser', { timeout: STEP_MS }),
      page.locator(`${STUDIO} button[title="Import .json"]`).click(),
    ]);
    await chooser.setFiles(path);
    await click('Spec JSON');
  };
  const bodies = async (path) =>
    (await suite.agent.requestsTo(path)).map((r) => JSON.parse(r.body || '{}'));
  const downloadOf = async (act) => {
    const [download] = await Promise.all([
      page.waitForEvent('download', { timeout: STEP_MS }),
      act(),
    ]);
    const path = await download.path();
    return { name: download.suggestedFilename(), size: statSync(path).size };
  };

  it('opens with Ctrl+Shift+M on the Torus Knot, drawn, with nothing to undo', async () => {
    await page.keyboard.press('Control+Shift+M');
    const first = await shows((s) => s.canvas, 'the studio drawn', OPEN_MS);
    assert.equal(first.title, 'Torus Knot');
    assert.equal(first.undo, true);
    assert.deepEqual(first.chat, []);
  });

  it('says why a generation failed, and keeps the prompt', async () => {
    await suite.agent.route({ method: 'POST', path: '/api/sim/compose', json: { ok: false } });
    await typeInto(`${STUDIO} input[aria-label="Simulation prompt"]`, 'a double pendulum');
    await page.keyboard.press('Enter');
    const shown = await shows((s) => s.errorBar !== null, 'the error bar');
    assert.equal(shown.errorBar, 'Generation failed.');
    assert.equal(shown.prompt, 'a double pendulum');
    assert.deepEqual(await bodies('/api/sim/compose'), [
      { prompt: 'a double pendulum', mode: '3d', research: null },
    ]);
  });

  it('leaves Ctrl+Z to the prompt box while it has the focus', async () => {
    await page
      .locator(`${STUDIO} select[aria-label="Presets"]`)
      .selectOption({ label: 'Physics Stack' });
    await shows((s) => s.title === 'Physics Stack' && s.undo === false, 'the preset applied');
    await page.click(`${STUDIO} input[aria-label="Simulation prompt"]`);
    await page.keyboard.press('End');
    await page.keyboard.type(' now', { delay: 10 });
    await page.keyboard.press('Control+z');
    const typed = await shows((s) => s.prompt !== 'a double pendulum now', 'the field undone');
    assert.equal(typed.title, 'Physics Stack');
    // Outside a field the same keys undo and redo the description.
    await page.click(`${STUDIO} [data-testid="sim-title"]`);
    await page.keyboard.press('Control+z');
    await shows((s) => s.title === 'Torus Knot' && s.undo === true, 'the spec undone');
    await page.keyboard.press('Control+Shift+Z');
    await shows((s) => s.title === 'Physics Stack', 'the spec redone');
  });

  it('keeps drawer text that is no JSON, and says why', async () => {
    await click('Spec JSON');
    await shows((s) => s.drawer?.includes('"Physics Stack"'), 'the drawer open');
    await page.click(`${STUDIO} textarea[aria-label="Spec JSON"]`);
    await page.keyboard.press('Control+End');
    await page.keyboard.type(',,', { delay: 10 });
    await click('Apply');
    const shown = await shows((s) => s.drawerError !== null, 'the parse error');
    assert.match(shown.drawerError, /^Invalid JSON: ./);
    assert.ok(shown.drawer.endsWith(',,'), 'the text stays as typed');
    assert.equal(shown.title, 'Physics Stack');
    await click('Spec JSON');
  });

  it("hands export, snapshot and video to downloads under the description's name", async () => {
    const spec = {
      title: 'My  Cool Sim',
      scene: { background: '0xFF203040' },
      entities: [{ id: 'ball', geo: 'sphere', material: { color: '0xFFFF0000' } }],
      systems: [{ type: 'spin', target: 'ball', speed: 2 }],
    };
    await importSpec('cool.json', spec);
    await shows((s) => s.title === 'My  Cool Sim' && s.canvas, 'the imported spec drawn');
    await click('Spec JSON');
    const exported = await downloadOf(() =>
      page.locator(`${STUDIO} button[title="Export .json"]`).click(),
    );
    assert.equal(exported.name, 'my_cool_sim.simspec.json');
    await click('Spec JSON');
    const snapshot = await downloadOf(() =>
      page.locator(`${STUDIO} button[title="Snapshot (PNG / SVG)"]`).click(),
    );
    assert.match(snapshot.name, /^my_cool_sim_\d+\.png$/);
    assert.ok(snapshot.size > 0);
    await click('Record video');
    await page
      .locator(STUDIO)
      .getByRole('button', { name: 'Stop recording' })
      .waitFor({ timeout: STEP_MS });
    await sleep(1_500); // a second and a half of video
    const video = await downloadOf(() => click('Stop recording'));
    assert.match(video.name, /^my_cool_sim_\d+\.webm$/);
    assert.ok(video.size > 0, 'the video holds frames');
    const said = await page.evaluate(look);
    assert.ok(
      said.chat.includes(`assistant: Saved snapshot ${snapshot.name}.`),
      said.chat.join('\n'),
    );
  });

  it('shows a sketch that does not compile in the fix bar, and sends it whole to repair', async () => {
    await importSpec('broken.json', {
      title: 'Broken sketch',
      engine: 'p5',
      code: { sketch: 'p.setup = () => { p.createCanvas(100, 100);' },
    });
    const shown = await shows((s) => s.fixBar !== null, 'the fix bar');
    assert.match(shown.fixBar, /^⚠ code compile error: ./);
    const reported = shown.fixBar.slice('⚠ '.length);
    await suite.agent.route({
      method: 'POST',
      path: '/api/sim/fix',
      json: { ok: false },
      delay_ms: 1_000,
    });
    await click('Fix with AI');
    await shows((s) => s.fixButton === 'Repairing…', 'the repair running');
    const after = await shows((s) => s.fixButton === 'Fix with AI', 'the repair answered');
    assert.ok(after.chat.includes('assistant: Repair failed — try rephrasing the prompt.'));
    const sent = await bodies('/api/sim/fix');
    assert.equal(sent.at(-1).error, reported);
    assert.equal(sent.at(-1).spec.title, 'Broken sketch');
  });

  it('brings a crashed preview back on Reset', async () => {
    await page
      .locator(`${STUDIO} select[aria-label="Presets"]`)
      .selectOption({ label: 'Torus Knot' });
    await shows((s) => s.title === 'Torus Knot' && s.canvas, 'the knot drawn');
    // The next canvas gets no graphics context, as on a machine whose GPU went away.
    await page.evaluate(() => {
      window.__getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = () => null;
    });
    await click('Reset');
    const crashed = await shows((s) => s.preview.includes('Rendering failed'), 'the fallback');
    assert.equal(crashed.preview, '⚠ Rendering failed — try “Fix with AI” or Reset');
    assert.match(crashed.fixBar, /^⚠ render crash: ./);
    await page.evaluate(() => {
      HTMLCanvasElement.prototype.getContext = window.__getContext;
    });
    await click('Reset');
    await shows((s) => s.canvas && !s.preview.includes('Rendering failed'), 'the preview back');
  });

  it('keeps a paused 3D scene paused through Reset', async () => {
    await page
      .locator(`${STUDIO} select[aria-label="Presets"]`)
      .selectOption({ label: 'Torus Knot' });
    await shows((s) => s.title === 'Torus Knot' && s.canvas, 'the torus knot drawn');
    const turn = () =>
      until(
        page,
        () => {
          const rotation = window.__devodizProbes.simObjects('studio')?.knot?.rotation;
          return rotation ? JSON.stringify(rotation) : null;
        },
        null,
        'the knot drawn',
        STEP_MS,
      );
    // Spinning: its angle changes soon (a loaded machine draws a few frames a second).
    const spins = async () => {
      const a = await turn();
      await until(
        page,
        (was) => {
          const rotation = window.__devodizProbes.simObjects('studio')?.knot?.rotation;
          return rotation && JSON.stringify(rotation) !== was;
        },
        a,
        'the knot turning',
        STEP_MS,
      );
    };
    await spins();
    await page.locator(`${STUDIO} button[title="Pause"]`).click();
    await click('Reset');
    await shows((s) => s.canvas, 'the scene made again');
    // Paused: the angle stays over a watch of several frames.
    const before = await turn();
    await sleep(PAUSE_WATCH_MS);
    assert.equal(await turn(), before, 'the new scene is paused');
    await page.locator(`${STUDIO} button[title="Play"]`).click();
    await spins();
  });

  it('keeps a paused p5 sketch paused through Reset', async () => {
    await importSpec('count.json', {
      title: 'Counter',
      engine: 'p5',
      code: {
        sketch:
          'p.setup = () => p.createCanvas(60, 60); p.draw = () => p.background(p.frameCount % 256);',
      },
    });
    const frame = async () => {
      const handle = await page.waitForSelector(`${STUDIO} [data-testid="sim-preview"] iframe`, {
        timeout: STEP_MS,
      });
      return handle.contentFrame();
    };
    const picture = async () => {
      const f = await frame();
      return f.evaluate(() => document.querySelector('canvas')?.toDataURL() ?? null);
    };
    const changes = async () => {
      const a = await picture();
      await sleep(600);
      return a !== (await picture());
    };
    await until(
      page,
      () => document.querySelector('[data-drawn="true"]') !== null,
      null,
      'drawn',
      STEP_MS,
    );
    assert.equal(await changes(), true, 'the sketch runs');
    await page.locator(`${STUDIO} button[title="Pause"]`).click();
    await click('Reset');
    await until(
      page,
      () => document.querySelector('[data-drawn="true"]') !== null,
      null,
      'redrawn',
      STEP_MS,
    );
    assert.equal(await changes(), false, 'the new run is paused');
    await page.locator(`${STUDIO} button[title="Play"]`).click();
  });

  it("takes a sketch's picture and video from its sandbox frame", async () => {
    // The Counter sketch of the test before is running.
    const snapshot = await downloadOf(() =>
      page.locator(`${STUDIO} button[title="Snapshot (PNG / SVG)"]`).click(),
    );
    assert.match(snapshot.name, /^counter_\d+\.png$/);
    assert.ok(snapshot.size > 0);
    await click('Record video');
    await page
      .locator(STUDIO)
      .getByRole('button', { name: 'Stop recording' })
      .waitFor({ timeout: STEP_MS });
    await sleep(1_500); // a second and a half of video
    const video = await downloadOf(() => click('Stop recording'));
    assert.match(video.name, /^counter_\d+\.webm$/);
    assert.ok(video.size > 0, 'the video holds frames');
  });

  it("speeds the earth's orbit with its slider at once, without a restart or an undo step", async () => {
    await page
      .locator(`${STUDIO} select[aria-label="Presets"]`)
      .selectOption({ label: 'Inner Solar System' });
    await shows((s) => s.title === 'Inner Solar System' && s.canvas, 'the solar system drawn');
    const objects = () => page.evaluate(() => window.__devodizProbes.simObjects('studio'));
    await until(
      page,
      () => window.__devodizProbes.simObjects('studio')?.earth !== undefined,
      null,
      'the earth drawn',
      STEP_MS,
    );
    // The earth's turn about the sun per turn of the sun's spin: both move on the scene's one
    // clock, so the ratio is the ratio of their speeds however slowly the machine draws.
    // The sun's spin about y, from its Euler angles (past a quarter turn they read x = z = π).
    const angles = async () => {
      const o = await objects();
      const [x, y] = o.sun.rotation;
      return {
        earth: Math.atan2(o.earth.position[2], o.earth.position[0]),
        sun: Math.abs(x) > Math.PI / 2 ? Math.PI - y : y,
      };
    };
    const turn = (from, to) => Math.atan2(Math.sin(to - from), Math.cos(to - from));
    const earthPerSun = async () => {
      const start = await angles();
      let end;
      await waitFor(
        async () => {
          end = await angles();
          return turn(start.sun, end.sun) >= SUN_TURN;
        },
        { timeout: ORBIT_WATCH_MS, what: 'the sun turning' },
      );
      return {
        ratio: Math.abs(turn(start.earth, end.earth)) / turn(start.sun, end.sun),
        sun: end.sun,
      };
    };
    const before = await earthPerSun();
    // 0.7 to 2 in steps of 0.1, by keys as a person nudges a slider.
    await page.locator(`${STUDIO} input[aria-label="Earth speed"]`).focus();
    for (let i = 0; i < 13; i++) await page.keyboard.press('ArrowRight');
    const label = await page
      .locator(`${STUDIO} label`, { has: page.locator('input[aria-label="Earth speed"]') })
      .textContent();
    assert.match(label, /2\.00/);
    // The first watch spans the frame where the scene takes the new speed: the orbit's angle
    // is its clock times its speed, so it jumps there.
    await earthPerSun();
    const faster = await earthPerSun();
    // An orbit's speed is radians a second, a spin's half-turns a second: 0.7 and 2 against
    // the sun's 0.1 π.
    assert.ok(
      before.ratio > 1.8 && before.ratio < 2.7 && faster.ratio > 5.2 && faster.ratio < 7.6,
      `the earth turned ${before.ratio}, then ${faster.ratio} times the sun's spin`,
    );
    assert.ok(faster.sun > before.sun, 'the sun kept its spin: the scene did not restart');
    // The slider made no undo step: one undo goes back past the preset.
    await click('Undo (⌘Z)');
    await shows((s) => s.title !== 'Inner Solar System', 'the spec before the preset');
  });

  it('says the agent cannot be reached when it is gone', async () => {
    await suite.agent.stop();
    try {
      await page.click(`${STUDIO} input[aria-label="Simulation prompt"]`);
      await page.keyboard.press('Control+A');
      await page.keyboard.press('Backspace');
      await typeInto(`${STUDIO} input[aria-label="Simulation prompt"]`, 'galaxy');
      await page.keyboard.press('Enter');
      const shown = await shows(
        (s) => s.errorBar?.startsWith('Could not reach the agent: '),
        'the unreachable agent',
        UNREACHABLE_MS,
      );
      assert.ok(shown.errorBar.length > 'Could not reach the agent: '.length);
    } finally {
      await suite.agent.start();
    }
  });
});
