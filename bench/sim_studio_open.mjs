// The Simulation Studio opened from the keyboard in the real shell (WebKitGTK through
// WebKitWebDriver under Xvfb at 1280 × 800, the stand-in on its socket): the time from the
// Ctrl+Shift+M chord handed to the driver to the animation frame after the one where the
// Studio's preset scene first drew. The first opening of each shell loads the Studio's chunk
// and the 3D scene's libraries; later openings find them loaded and make a new scene. Both
// clocks are the machine's wall clock, read in node before the chord and in the page.
//   node bench/sim_studio_open.mjs [SHELLS] [ROUNDS]   (default 2 shells, 4 later openings
//                                                      each; runs itself in a private network
//                                                      namespace with loopback only)
//   AGENT_BIN and SHELL_BIN as for the suites.
//   Goals: first opening ≤ 1.5 s, later openings ≤ 0.5 s.
// Measured on the shared 8-core machine (load average 32-43, far above its cores), 1 shell, 4
// later openings, in ms: first 6995 (the Studio's chunk and the scene's libraries to parse);
// later 2304, 1202, 1160, 1066, median 1181. Both goals missed at that load.
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";
import { loadAverage, loopbackOnly, spread } from "./lib/shell-bench.mjs";

const SHELLS = Number(process.argv[2] ?? 2);
const ROUNDS = Number(process.argv[3] ?? 4);
const FIRST_GOAL_MS = 1_500;
const LATER_GOAL_MS = 500;
// The preset draws within this, or the opening counts as failed.
const OPEN_MS = 30_000;
const CONTROL = "\uE009";
const SHIFT = "\uE008";

// Page side: keeps the wall-clock time of the frame after the first one where the Studio's
// scene has drawn.
function watchForScene() {
  window.__benchDrawnAt = null;
  let seen = false;
  const tick = () => {
    if (seen) {
      window.__benchDrawnAt = Date.now();
      return;
    }
    seen = window.__devodizProbes.simScene("studio")?.drawn === true;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

loopbackOnly();

const load = { before: loadAverage() };
const firsts = [];
const later = [];
for (let shell = 0; shell < SHELLS; shell += 1) {
  const desktop = await startRealDesktop("bench-sim-studio");
  try {
    const { session } = desktop;
    const open = async () => {
      await session.exec(watchForScene);
      const sent = Date.now();
      await session.chord(CONTROL, SHIFT, "m");
      const drawnAt = await waitFor(
        () => session.exec(() => window.__benchDrawnAt),
        {
          timeout: OPEN_MS,
          interval: 20,
          what: "the studio preset drawn",
        },
      );
      await session.click(
        await session.find(
          '[data-testid="simulation-studio"] button[title="Close"]',
        ),
      );
      await waitFor(
        () =>
          session.exec(
            () =>
              document.querySelector('[data-testid="simulation-studio"]') ===
              null,
          ),
        { timeout: 10_000, what: "the studio closed" },
      );
      return drawnAt - sent;
    };
    firsts.push(await open());
    for (let round = 0; round < ROUNDS; round += 1) later.push(await open());
    console.error(
      `  shell ${shell + 1}: first ${firsts.at(-1)} ms; later ${JSON.stringify(later.slice(-ROUNDS))}; load ${loadAverage()}`,
    );
  } finally {
    await desktop.stop();
  }
}
load.after = loadAverage();

const first = spread(firsts);
const next = spread(later);
const verdict = (ms, goal) =>
  `${ms} ms ${ms <= goal ? "≤" : ">"} ${goal} ms: ${ms <= goal ? "met" : "MISSED"}`;
console.log(
  `studio opening: ${SHELLS} shells, ${ROUNDS} later openings each; load ${load.before} → ${load.after}`,
);
console.log(
  `  first opening (ms): median ${first.median}, best ${first.best}, worst ${first.worst}`,
);
console.log(
  `  later openings (ms): median ${next.median}, best ${next.best}, worst ${next.worst}`,
);
console.log(
  `  verdict: first ${verdict(first.median, FIRST_GOAL_MS)}; later ${verdict(next.median, LATER_GOAL_MS)}`,
);
console.log(JSON.stringify({ firsts, later, load }));
