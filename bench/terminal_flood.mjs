// A flood in the terminal app of the real shell: `yes | head -c 50M` typed into a tab as a
// person would, then the time until the prompt's marker after it shows, and the page's frame
// intervals meanwhile (requestAnimationFrame, so a long task of the terminal's writer shows as
// a long frame). Rounds alternate with an idle stretch of the same length in the same tab, so
// the load of the machine is seen on both sides.
// Figures: seconds per flood, frame p50/p95/max during floods and during idle stretches, and
// the load average before and after. Goal: frames under 50 ms while the flood runs.
//   node bench/terminal_flood.mjs [ROUNDS]   (AGENT_BIN and SHELL_BIN as for the suites)
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { frameFigures } from "./lib/page-bench.mjs";
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";

const ROUNDS = Number(process.argv[2] ?? 3);
const ENTER = "\uE007";
const ACTIVE = '[data-testid="pty-terminal"]:not(.hidden)';
const load = () =>
  readFileSync("/proc/loadavg", "ascii").split(" ").slice(0, 3).join(" ");

// Page side: records every frame interval until stopped.
function startFrames() {
  const deltas = [];
  let last = performance.now();
  let on = true;
  const tick = (now) => {
    deltas.push(now - last);
    last = now;
    if (on) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  window.__benchFrames = {
    stop: () => {
      on = false;
      return deltas;
    },
  };
}

const desktop = await startRealDesktop("bench-terminal", {
  env: { SHELL: "/bin/bash" },
  beforeShell: (agent) => {
    for (const file of [".bash_profile", ".bashrc"])
      writeFileSync(join(agent.home.home, file), "PS1='$ '\n");
  },
});
try {
  const before = load();
  const { session } = desktop;
  const screen = () =>
    session.exec((css) => {
      const rows = document.querySelector(`${css} .xterm-rows`);
      return rows
        ? [...rows.children].map((row) => row.textContent).join("\n")
        : "";
    }, ACTIVE);
  const type = async (text) => {
    const field = await session.find(`${ACTIVE} textarea`);
    await session.request("POST", `/element/${field}/value`, {
      text: `${text}${ENTER}`,
    });
  };
  await session.click(await session.find('[title="Terminal"]'));
  await waitFor(async () => (await screen()).includes("$"), {
    timeout: 20_000,
    what: "the prompt",
  });

  const floods = [];
  const during = [];
  const idle = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const marker = `END${round}`;
    await session.exec(startFrames);
    const started = Date.now();
    // The marker is split so that only its echo after the flood matches, not the typed line.
    await type(`yes | head -c 50M; echo END""${round}`);
    await waitFor(
      async () => new RegExp(`\\n${marker}\\s*(\\n|$)`).test(await screen()),
      {
        timeout: 300_000,
        interval: 100,
        what: `the end of flood ${round}`,
      },
    );
    const seconds = (Date.now() - started) / 1000;
    floods.push(seconds);
    during.push(...(await session.exec(() => window.__benchFrames.stop())));
    // The same length of time with nothing printed: what the page's frames are at this load.
    await session.exec(startFrames);
    await new Promise((resolve) =>
      setTimeout(resolve, Math.min(seconds, 20) * 1000),
    );
    idle.push(...(await session.exec(() => window.__benchFrames.stop())));
  }
  const sorted = [...floods].sort((a, b) => a - b);
  console.log(
    JSON.stringify({
      rounds: ROUNDS,
      floodSeconds: {
        median: +sorted[Math.floor(sorted.length / 2)].toFixed(2),
        all: floods.map((s) => +s.toFixed(2)),
      },
      framesDuringFlood: frameFigures(during),
      framesIdle: frameFigures(idle),
      load: { before, after: load() },
    }),
  );
} finally {
  await desktop.stop();
}
