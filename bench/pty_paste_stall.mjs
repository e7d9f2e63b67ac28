// How long a large paste holds the shell's GTK main thread: one `pty_write` of 1 MiB (made in
// the page) into a terminal whose program does not read (`sleep 10`), measured by the shell's
// main-thread probe (the longest wait of a closure posted to the main thread every 2 ms).
//   node bench/pty_paste_stall.mjs [runs]     (default 5 runs)
//   SHELL_BIN=…/shell picks the shell (default build/test/shell). Goal: under 20 ms.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { sleep, TempHome, waitFor } from "../tests/e2e/lib/harness.mjs";
import { installTap, readTap, settle } from "../tests/e2e/lib/terminal-tap.mjs";
import { Driver } from "../tests/e2e/lib/webdriver.mjs";

const MiB = 1024 * 1024;
const runs = Number(process.argv[2] ?? 5);

const home = new TempHome("pty-paste-bench");
writeFileSync(join(home.home, ".bash_profile"), "PS1='$ '\n");
const driver = await Driver.start(home.env({ SHELL: "/bin/bash" }));
const session = await driver.newSession();
try {
  await session.waitForApp();
  const figures = [];
  for (let run = 0; run < runs; run += 1) {
    const id = 7100 + run;
    await installTap(session, id);
    await settle(session, "pty_spawn", { id, cols: 120, rows: 40 });
    await settle(session, "pty_write", {
      id,
      data: "stty raw -echo; echo SLEEP$((40+2)); sleep 10\n",
    });
    await waitFor(
      async () => (await readTap(session)).tail.includes("SLEEP42"),
      {
        timeout: 20_000,
        what: "the session to start",
      },
    );
    await settle(session, "test_main_stall_probe", { action: "start" });
    await sleep(200);
    const answer = await session.exec(
      async (sessionId, size) => {
        const text = "abcdefghijklmnopqrstuvwxyz0123456789"
          .repeat(Math.ceil(size / 36))
          .slice(0, size);
        try {
          await window.__DEVODIZ__.invoke("pty_write", {
            id: sessionId,
            data: text,
          });
          return "written";
        } catch (error) {
          return String(error);
        }
      },
      id,
      MiB,
    );
    await sleep(300);
    const { value: probe } = await settle(session, "test_main_stall_probe", {
      action: "stop",
    });
    figures.push(probe.worstMs);
    console.log(
      `run ${run + 1}: ${answer}; main thread held at most ${probe.worstMs.toFixed(1)} ms`,
    );
    await settle(session, "pty_kill", { id });
  }
  figures.sort((a, b) => a - b);
  console.log(
    `1 MiB paste, longest main-thread stall: median ${figures[Math.floor(figures.length / 2)].toFixed(1)} ms, ` +
      `range ${figures[0].toFixed(1)}–${figures[figures.length - 1].toFixed(1)} ms over ${runs} runs (goal < 20 ms)`,
  );
} finally {
  await session.delete().catch(() => {});
  await driver.stop();
  home.cleanup();
}
