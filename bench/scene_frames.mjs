// Frame time of the 3D scene view while it plays, in Chromium (software WebGL, playwright-core)
// and in the real shell (WebKitGTK through WebKitWebDriver under Xvfb at 1280 × 800), the two
// sides alternated round by round. Two scenes: the Studio's "Inner Solar System" preset
// (1,500 stars, bloom; the Studio opened with Ctrl+Shift+M and the preset picked from its
// drop-down, as a user does) and a description of 500 boxes shown through the `showSimulation` probe.
// Each scene is watched for MEASURE_MS once it has drawn; prints frames, median, p95 and the
// longest interval per side and scene, with the load before and after.
//   node bench/scene_frames.mjs [ROUNDS]   (default 2; runs itself in a private network
//                                           namespace with loopback only)
//   AGENT_BIN, SHELL_BIN and FRONTEND_DIST as for the suites.
//   Goal: the preset's median frame ≤ 33 ms on both sides; the 500-entity figure is recorded.
// Measured on the shared 8-core machine (no GPU: both sides draw WebGL in software), 1 round,
// load 5-14: preset median 200 ms in Chromium (p95 417), 106 ms in the shell (p95 147); 500
// boxes median 117 ms in Chromium (p95 233), 137 ms in the shell (p95 211). Goal missed.
import { frameFigures, machineLoad } from "./lib/figures.mjs";
import { loopbackOnly } from "./lib/shell-bench.mjs";
import { startChromiumSuite, until } from "../tests/e2e/lib/frontend-page.mjs";
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";

loopbackOnly();

const ROUNDS = Number(process.argv[2] ?? 2);
/** How long each scene is watched once drawn. */
const MEASURE_MS = 10_000;
/** The Studio's chunk and the scene's libraries load and the first scene draws within this. */
const DRAW_MS = 60_000;
const PRESET = "Inner Solar System";
const CONTROL = "\uE009";
const SHIFT = "\uE008";

const boxes = {
  entities: Array.from({ length: 500 }, (_, i) => ({
    id: `b${i}`,
    geo: "box",
    size: 0.3,
    position: [(i % 25) - 12, Math.floor(i / 25) * 0.5, 0],
    color: "#4f8cff",
  })),
  scene: { controls: { autoRotate: false } },
};

// Page side: the rAF intervals over `ms`, resolved at the end.
function frameIntervals(ms) {
  return new Promise((resolve) => {
    const deltas = [];
    const start = performance.now();
    let last = start;
    const frame = (now) => {
      deltas.push(now - last);
      last = now;
      if (now - start < ms) requestAnimationFrame(frame);
      else resolve(deltas);
    };
    requestAnimationFrame(frame);
  });
}

const drawn = (key) => window.__devodizProbes.simScene(key)?.drawn === true;
const presetDrawn = (title) =>
  document.querySelector(
    '[data-testid="simulation-studio"] [data-testid="sim-title"]',
  )?.textContent === title &&
  window.__devodizProbes.simScene("studio")?.drawn === true;

async function chromiumRound() {
  const suite = await startChromiumSuite("bench-scene-frames", {
    webgl: true,
    desktop: { clock: "real" },
  });
  try {
    const { page } = suite;
    await page.keyboard.press("Control+Shift+M");
    await page
      .locator('[data-testid="simulation-studio"] select[aria-label="Presets"]')
      .selectOption({ label: PRESET }, { timeout: DRAW_MS });
    await until(page, presetDrawn, PRESET, "the preset drawn", DRAW_MS);
    const preset = await page.evaluate(frameIntervals, MEASURE_MS);
    await page
      .locator('[data-testid="simulation-studio"] button[title="Close"]')
      .click();
    const key = await page.evaluate(
      (scene) => window.__devodizProbes.showSimulation(scene),
      boxes,
    );
    await until(page, drawn, key, "the 500 boxes drawn", DRAW_MS);
    const many = await page.evaluate(frameIntervals, MEASURE_MS);
    return { preset, many };
  } finally {
    await suite.cleanup();
  }
}

async function shellRound() {
  const desktop = await startRealDesktop("bench-scene-frames");
  try {
    const { session } = desktop;
    const exec = (fn, ...args) => session.exec(fn, ...args);
    await session.chord(CONTROL, SHIFT, "m");
    await waitFor(
      () =>
        exec(
          () =>
            document.querySelector(
              '[data-testid="simulation-studio"] select[aria-label="Presets"]',
            ) !== null,
        ),
      { timeout: DRAW_MS, what: "the presets drop-down" },
    );
    await session.click(
      await session.find(
        '[data-testid="simulation-studio"] select[aria-label="Presets"]',
      ),
    );
    const options = await exec(() =>
      [
        ...document.querySelectorAll(
          '[data-testid="simulation-studio"] select[aria-label="Presets"] option',
        ),
      ].map((o) => o.textContent),
    );
    const nth = options.indexOf(PRESET) + 1;
    if (nth === 0)
      throw new Error(`no preset "${PRESET}" in ${JSON.stringify(options)}`);
    await session.click(
      await session.find(
        `[data-testid="simulation-studio"] select[aria-label="Presets"] option:nth-child(${nth})`,
      ),
    );
    await waitFor(() => exec(presetDrawn, PRESET), {
      timeout: DRAW_MS,
      what: "the preset drawn",
    });
    const preset = await exec(frameIntervals, MEASURE_MS);
    await session.click(
      await session.find(
        '[data-testid="simulation-studio"] button[title="Close"]',
      ),
    );
    const key = await exec(
      (scene) => window.__devodizProbes.showSimulation(scene),
      boxes,
    );
    await waitFor(() => exec(drawn, key), {
      timeout: DRAW_MS,
      what: "the 500 boxes drawn",
    });
    const many = await exec(frameIntervals, MEASURE_MS);
    return { preset, many };
  } finally {
    await desktop.stop();
  }
}

const loadBefore = machineLoad();
const sides = {
  chromium: { preset: [], many: [] },
  shell: { preset: [], many: [] },
};
for (let round = 0; round < ROUNDS; round += 1) {
  for (const [side, run] of [
    ["chromium", chromiumRound],
    ["shell", shellRound],
  ]) {
    const { preset, many } = await run();
    sides[side].preset.push(...preset);
    sides[side].many.push(...many);
    console.error(
      `  round ${round + 1} ${side}: preset ${JSON.stringify(frameFigures(preset))}; ` +
        `500 boxes ${JSON.stringify(frameFigures(many))}; load ${machineLoad()}`,
    );
  }
}
const figures = Object.fromEntries(
  Object.entries(sides).map(([side, { preset, many }]) => [
    side,
    { preset: frameFigures(preset), boxes500: frameFigures(many) },
  ]),
);
console.log(
  JSON.stringify({
    bench: "scene_frames",
    rounds: ROUNDS,
    measureMs: MEASURE_MS,
    ...figures,
    goalPresetMedianMs: 33,
    load: { before: loadBefore, after: machineLoad() },
  }),
);
