// Opening the maps app on the agent's word in the real shell: the time from MAP_INTENT "show"
// handed to the stand-in's /_test/emit to the map's load, which is when the app writes its
// "Maps app is open" line of the UI context (the service stub answers tiles and glyphs). The
// first opening loads the maps code; later ones find it loaded. The two sides alternate in one
// shell: "show" alone, then "show" followed at once by five queued "zoom" intents (the queue
// must not hold up the load). Both clocks are the machine's wall clock, read in node before the
// emit and in the page on the frame that first shows the line.
// Figures: the first opening, then the median and worst of each side, and the load average
// before and after.
//   unshare -n bash -c 'ip link set lo up; node bench/maps_show.mjs [ROUNDS]'
//   AGENT_BIN and SHELL_BIN as for the suites. Goal: under 2 s.
// Measured on the shared 8-core machine (load average 51 rising to 61, far above its cores),
// 5 rounds, in ms: first 9626; "show" alone median 3135, worst 4160; with five queued median
// 3781, worst 5713. Above the goal at that load; to be measured again on a quiet machine.
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";
import { machineLoad as load } from "./lib/figures.mjs";

const ROUNDS = Number(process.argv[2] ?? 7);
const QUEUED = 5;
const OPEN_LINE = "Maps app is open";


// Page side: watches every frame for the maps line of the UI context and keeps the wall-clock
// time it first appears.
function watchForLoad(line) {
  window.__benchMapLoadedAt = null;
  const tick = () => {
    const context = window.__devodizProbes.uiContext() ?? "";
    if (context.split(" | ").some((l) => l.startsWith(line))) {
      window.__benchMapLoadedAt = Date.now();
      return;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const summary = (runs) => {
  const sorted = [...runs].sort((a, b) => a - b);
  return {
    median: +sorted[Math.floor(sorted.length / 2)].toFixed(1),
    worst: +sorted[sorted.length - 1].toFixed(1),
  };
};

const desktop = await startRealDesktop("bench-maps");
try {
  const before = load();
  const { session, agent } = desktop;

  const open = async (queued) => {
    await session.exec(watchForLoad, OPEN_LINE);
    const sent = Date.now();
    await agent.emit("MAP_INTENT", { action: "show" });
    for (let i = 0; i < queued; i += 1)
      await agent.emit("MAP_INTENT", { action: "zoom", steps: i % 2 ? 1 : -1 });
    const loadedAt = await waitFor(() => session.exec(() => window.__benchMapLoadedAt), {
      timeout: 30_000,
      interval: 20,
      what: "the map's load",
    });
    await session.click(await session.find('[aria-label="Close maps"]'));
    await waitFor(
      () => session.exec(() => document.querySelector('[data-testid="agent-map"]') === null),
      { timeout: 10_000, what: "the maps app closed" },
    );
    return loadedAt - sent;
  };

  const first = await open(0);
  const alone = [];
  const withQueue = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    alone.push(await open(0));
    withQueue.push(await open(QUEUED));
  }
  console.log(
    JSON.stringify({
      rounds: ROUNDS,
      first: +first.toFixed(1),
      showAlone: summary(alone),
      [`showWith${QUEUED}Queued`]: summary(withQueue),
      load: { before, after: load() },
    }),
  );
} finally {
  await desktop.stop();
}
