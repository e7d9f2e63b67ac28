// The node graph's layout at its cap: 300 unplaced nodes and 600 edges, the 50 rounds of the
// force simulation timed where the page runs them (the test build's `benchGraphLayout` probe).
//   node bench/node_graph_layout.mjs chromium   (default) Debian's Chromium on the test build
//   node bench/node_graph_layout.mjs webkit     the real shell (build/test/shell) under Xvfb
// AGENT_BIN and FRONTEND_DIST as for the suites. Goal: ≤ 200 ms. Prints median, p95 and max.
//
// Figures (the shared 8-core machine at load 27-38; the first run, before the engine's JIT has
// the loop, is the max):
//   positions as objects {x, y, fx, fy}: Chromium median 36 ms, p95 172 ms; WebKit median
//   199 ms, p95 758 ms.
//   flat Float64Arrays, each node's own force summed in locals: Chromium median 17 ms, p95
//   119 ms; WebKit median 12 ms, p95 96 ms.
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";
import {
  loopbackOnly,
  startChromiumSuite,
  until,
} from "../tests/e2e/lib/frontend-page.mjs";
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { machineLoad, quantile } from "./lib/figures.mjs";

const engine = process.argv[2] ?? "chromium";
const RUNS = 20;
const NODES = 300;
const EDGES = 600;

const load = () => machineLoad().split(" ")[0];

async function measure(run) {
  console.log(`${engine} load average ${load()} at start`);
  const times = [];
  for (let r = 0; r < RUNS; r += 1) {
    times.push(
      await run(
        (args) => window.__devodizProbes.benchGraphLayout(args[0], args[1]),
        [NODES, EDGES],
      ),
    );
  }
  const sorted = times.sort((a, b) => a - b);
  const fmt = (v) => v.toFixed(1);
  console.log(
    `${engine} layout of ${NODES} nodes, ${EDGES} edges, 50 rounds: n ${RUNS}, median ` +
      `${fmt(quantile(sorted, 0.5))} ms, p95 ${fmt(quantile(sorted, 0.95))} ms, max ` +
      `${fmt(sorted.at(-1))} ms (goal ≤ 200 ms); load ${load()} at end`,
  );
}

if (engine === "chromium") {
  const suite = await startChromiumSuite("bench-node-graph");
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
      () => typeof window.__devodizProbes?.benchGraphLayout === "function",
      null,
      "the graph probe",
      40_000,
    );
    await measure((fn, arg) => page.evaluate(fn, arg));
  } finally {
    await suite.cleanup();
  }
} else if (engine === "webkit") {
  const desktop = await startRealDesktop("bench-node-graph");
  try {
    await waitFor(
      () =>
        desktop.session.exec(
          () => typeof window.__devodizProbes?.benchGraphLayout === "function",
        ),
      { what: "the graph probe" },
    );
    await measure((fn, arg) => desktop.session.exec(fn, arg));
  } finally {
    await desktop.stop();
  }
} else {
  throw new Error(`unknown engine ${engine}: chromium or webkit`);
}
