// A live simulation stream in the real shell: a "simulation" widget of 500 entities placed by
// the agent, the stand-in streaming 60 frames a second that move every one of them, for 30 s.
// Prints the page's frame intervals (median, p95, longest) and the web process's memory at the
// start and the end of the stream, with the machine's load.
//   goal: frame p95 < 32 ms; memory growth under 10 %
// Run: node bench/sim_stream.mjs   (SHELL_BIN and AGENT_BIN as for the real-shell suites; it
// runs itself again inside a network namespace with loopback only)
import { frameFigures, machineLoad } from "./lib/figures.mjs";
import {
  isWebProcess,
  loopbackOnly,
  shellProcesses,
  sumMemory,
} from "./lib/shell-bench.mjs";
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";

loopbackOnly();

const ENTITIES = 500;
const FPS = 60;
const STREAM_MS = 30_000;
/** The first scene loads its chunk from the embedded store and draws 500 spheres. */
const FIRST_DRAW_MS = 60_000;

const ids = Array.from({ length: ENTITIES }, (_, i) => `e${i}`);
const scene = {
  entities: ids.map((id) => ({ id, geo: "sphere", size: 0.08 })),
  scene: { grid: false, controls: { autoRotate: false } },
  stream: { solver: "custom", fps: FPS, params: { ids } },
};

const desktop = await startRealDesktop("sim-stream-bench");
try {
  const exec = (fn, ...args) => desktop.session.exec(fn, ...args);
  await desktop.agent.emit("SPAWN_UI", {
    components: [{ type: "simulation", spec: scene, height: 420 }],
  });
  const key = await waitFor(
    () =>
      exec(
        () =>
          document.querySelector('[data-testid="sim-frame"]')?.dataset
            .simView ?? null,
      ),
    { timeout: FIRST_DRAW_MS, what: "the simulation widget" },
  );
  await waitFor(
    async () => {
      const last = (
        await exec((k) => window.__devodizProbes.simObjects(k), key)
      )?.e499;
      return last && Math.hypot(...last.position) > 1.5;
    },
    { timeout: FIRST_DRAW_MS, what: "the stream moving the entities" },
  );
  const web = () =>
    sumMemory(shellProcesses(desktop.driver.group.pid).filter(isWebProcess));
  const start = web();
  const loadBefore = machineLoad();
  // The page keeps its own frame intervals while the stream plays; read once at the end.
  await exec(() => {
    const deltas = [];
    window.__streamBench = deltas;
    let last = performance.now();
    const frame = (now) => {
      deltas.push(now - last);
      last = now;
      if (deltas.length < 100_000) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await new Promise((resolve) => setTimeout(resolve, STREAM_MS));
  const deltas = await exec(() => window.__streamBench.splice(0));
  const end = web();
  const frames = frameFigures(deltas.slice(1));
  const growth = ((end.pss - start.pss) / start.pss) * 100;
  console.log(
    `stream of ${ENTITIES} entities at ${FPS} frames/s for ${STREAM_MS / 1000} s: ` +
      `${frames.frames} frames, p50 ${frames.p50} ms, p95 ${frames.p95} ms, max ${frames.max} ms ` +
      `(goal p95 < 32 ms)`,
  );
  console.log(
    `web process memory: start RSS ${start.rss} KiB PSS ${start.pss} KiB, end RSS ${end.rss} KiB ` +
      `PSS ${end.pss} KiB, growth ${growth.toFixed(1)} % (goal < 10 %)`,
  );
  console.log(`load: ${loadBefore} at start, ${machineLoad()} at end`);
} finally {
  await desktop.stop();
}
