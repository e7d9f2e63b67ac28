// Opening the application launcher to its full grid in the real shell: the time from the chat
// bar's Applications button to the animation frame after the one whose DOM holds every tile.
// Each opening lists the folders anew, so the two sides alternate in one shell: the home's
// applications folder holding 400 fixture entries, then moved aside (the system's entries only).
// Figures: the first opening with 400, then the median and worst of the alternated openings of
// each side, and the load average before and after.
//   unshare -n bash -c 'ip link set lo up; node bench/launcher_grid.mjs [ROUNDS]'
//   AGENT_BIN and SHELL_BIN as for the suites. Goal: under 1 s with 400 entries.
// Measured on the shared 8-core machine (load average about 29), in ms: first 708; with 400
// entries median 654, worst 912 (411 tiles); the system's entries only median 125 (11 tiles).
import { mkdirSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";
import { machineLoad as load } from "./lib/figures.mjs";

const ENTRIES = 400;
const ROUNDS = Number(process.argv[2] ?? 7);
const CATEGORIES = ["Graphics;", "Office;", "Development;", "Game;", "Network;", "Utility;"];


function writeEntries(folder) {
  mkdirSync(folder, { recursive: true });
  for (let i = 0; i < ENTRIES; i += 1) {
    writeFileSync(
      join(folder, `bench-entry-${i}.desktop`),
      `[Desktop Entry]\nType=Application\nName=Bench Entry ${i}\nExec=true %u\n` +
        `Categories=${CATEGORIES[i % CATEGORIES.length]}\nComment=Entry ${i} of the bench\n`,
    );
  }
}

// Page side: one opening, timed; resolves with {ms, tiles} once closed again.
function timeOpening(least) {
  return new Promise((resolve) => {
    const button = document.querySelector('[data-bar-element="applications"]');
    const started = performance.now();
    button.click();
    const tiles = () => {
      const root = document.querySelector('[data-testid="app-launcher"]');
      if (!root || root.textContent.includes("Loading applications...")) return -1;
      return root.querySelectorAll("button[title]").length;
    };
    const tick = () => {
      if (tiles() < least) {
        requestAnimationFrame(tick);
        return;
      }
      requestAnimationFrame(() => {
        const ms = performance.now() - started;
        const count = tiles();
        button.click();
        const closed = () =>
          document.querySelector('[data-testid="app-launcher"]') === null
            ? resolve({ ms, tiles: count })
            : setTimeout(closed, 50);
        closed();
      });
    };
    requestAnimationFrame(tick);
  });
}

const summary = (runs) => {
  const sorted = runs.map((r) => r.ms).sort((a, b) => a - b);
  return {
    median: +sorted[Math.floor(sorted.length / 2)].toFixed(1),
    worst: +sorted[sorted.length - 1].toFixed(1),
    tiles: runs[0].tiles,
  };
};

let folder = null;
const desktop = await startRealDesktop("bench-launcher", {
  beforeShell: (agent) => {
    folder = join(agent.home.data, "applications");
    writeEntries(folder);
  },
});
try {
  const before = load();
  const { session } = desktop;
  const open = (least) => session.exec(timeOpening, least);
  await waitFor(
    () => session.exec(() => document.querySelector('[data-bar-element="applications"]') !== null),
    { timeout: 20_000, what: "the Applications button" },
  );
  const first = await open(ENTRIES);
  const aside = `${folder}.aside`;
  const withEntries = [];
  const without = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    withEntries.push(await open(ENTRIES));
    renameSync(folder, aside);
    without.push(await open(1));
    renameSync(aside, folder);
  }
  console.log(
    JSON.stringify({
      entries: ENTRIES,
      rounds: ROUNDS,
      first: { ms: +first.ms.toFixed(1), tiles: first.tiles },
      with400: summary(withEntries),
      systemOnly: summary(without),
      load: { before, after: load() },
    }),
  );
} finally {
  await desktop.stop();
}
