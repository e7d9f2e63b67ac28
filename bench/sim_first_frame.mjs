// Time from a new p5 sketch description to its first drawn frame: a view mounted by the test build's
// `mountSimulation` probe (in an area of its own, so the desktop's widget arrival is not timed)
// until its host marks the first frame the sandbox drew (the frame's own "drawn" answer after
// p5's first draw). The first use loads the host's chunk and p5's
// and starts a frame; later uses are new views (a frame each, the chunks already loaded), and
// a new sketch in a view that is already there reuses its frame.
//   goal: later uses ≤ 300 ms in the real shell
// Engines:
//   node bench/sim_first_frame.mjs webkit     (default) the real shell (build/test/shell,
//                                             SHELL_BIN) under Xvfb
//   node bench/sim_first_frame.mjs chromium   Debian's Chromium on the test build, the stand-in
//                                             agent on 127.0.0.1:8000: run inside `unshare -n`
// Prints each figure; the machine may be shared, so several runs count.
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";
import {
  loopbackOnly,
  startChromiumSuite,
  until,
} from "../tests/e2e/lib/frontend-page.mjs";
import { waitFor } from "../tests/e2e/lib/harness.mjs";

const engine = process.argv[2] ?? "webkit";
const LATER_VIEWS = 12;
const NEW_SKETCHES = 12;

// Draws once (no loop), so the views already shown cost nothing while the next one starts.
const sketch = (run) => ({
  engine: "p5",
  code: {
    sketch:
      `function setup() { p.createCanvas(width, height); p.noLoop(); }\n` +
      `function draw() { p.background(${run % 255}, 80, 160); p.circle(width / 2, height / 2, 60); }`,
  },
});

// Runs in the page: shows `sim` (in the view `key` when given) and resolves with the ms until
// its host marks the new run's first drawn frame.
function timeToFirstFrame(sim, key) {
  const probes = window.__devodizProbes;
  return new Promise((resolve, reject) => {
    const start = performance.now();
    let view = key;
    const drawnNow = () =>
      document.querySelector(
        `[data-sim-view="${view}"] [data-drawn="true"]`,
      ) !== null;
    if (view) {
      probes.setSimulationSpec(view, sim);
    } else {
      view = probes.mountSimulation(sim);
    }
    // A description given to a view that already drew: its mark goes before the new run's comes.
    let cleared = !key;
    const check = () => {
      if (!cleared) {
        cleared = !drawnNow();
      } else if (drawnNow()) {
        resolve({ ms: performance.now() - start, view });
        return;
      }
      if (performance.now() - start > 20_000) {
        reject(new Error(`no first frame in ${view} within 20 s`));
        return;
      }
      setTimeout(check, 1);
    };
    check();
  });
}

const quantile = (sorted, q) =>
  sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

function report(name, times, goal) {
  const sorted = [...times].sort((a, b) => a - b);
  const fmt = (v) => v.toFixed(1);
  console.log(
    `${engine} ${name}: n ${sorted.length}, median ${fmt(quantile(sorted, 0.5))} ms, ` +
      `p95 ${fmt(quantile(sorted, 0.95))} ms, max ${fmt(sorted.at(-1))} ms` +
      (goal ? ` (goal ≤ ${goal} ms)` : ""),
  );
}

async function measure(run) {
  const first = await run(timeToFirstFrame, sketch(0), null);
  console.log(
    `${engine} first use (chunks, library, frame start): ${first.ms.toFixed(1)} ms`,
  );
  const later = [];
  let view = first.view;
  for (let i = 1; i <= LATER_VIEWS; i += 1) {
    const result = await run(timeToFirstFrame, sketch(i), null);
    later.push(result.ms);
    view = result.view;
  }
  report("later uses, a new view each", later, 300);
  const again = [];
  for (let i = 0; i < NEW_SKETCHES; i += 1) {
    again.push((await run(timeToFirstFrame, sketch(100 + i), view)).ms);
  }
  report("a new sketch in a view already shown", again);
}

if (engine === "chromium") {
  const suite = await startChromiumSuite("bench-sim");
  try {
    // A real clock: the suites' paused clock would stop performance.now() too.
    const context = await suite.browser.newContext({
      viewport: { width: 1280, height: 800 },
    });
    await loopbackOnly(context);
    const page = await context.newPage();
    await page.goto(suite.site.url);
    await until(
      page,
      () => document.querySelector('[data-testid="intro-layer"]') === null,
      null,
      "the desktop after its intro",
      40_000,
    );
    await measure((fn, sim, key) =>
      page.evaluate(`(${fn})(${JSON.stringify(sim)}, ${JSON.stringify(key)})`),
    );
  } finally {
    await suite.cleanup();
  }
} else if (engine === "webkit") {
  const desktop = await startRealDesktop("bench-sim");
  try {
    await waitFor(
      () =>
        desktop.session.exec(
          () => typeof window.__devodizProbes?.showSimulation === "function",
        ),
      { what: "the simulation probes" },
    );
    await measure((fn, sim, key) => desktop.session.exec(fn, sim, key));
  } finally {
    await desktop.stop();
  }
} else {
  throw new Error(`unknown engine ${engine}: webkit or chromium`);
}
