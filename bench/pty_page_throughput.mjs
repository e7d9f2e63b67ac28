// Terminal output end to end through the real shell: `yes | head -c <MiB>` in a real bash on a
// pseudo-terminal, counted where the page's "pty://output" listener runs. Several runs per
// figure; the machine may be shared, so the spread matters as much as the median.
//   node bench/pty_page_throughput.mjs [MiB] [runs]     (default 200 MiB, 3 runs)
//   SHELL_BIN=…/shell picks the shell (default build/test/shell). Goal: ≥ 100 MB/s.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { TempHome, waitFor } from '../tests/e2e/lib/harness.mjs';
import { residentBytes } from '../tests/e2e/lib/terminal-tap.mjs';
import { Driver } from '../tests/e2e/lib/webdriver.mjs';

const mib = Number(process.argv[2] ?? 200);
const runs = Number(process.argv[3] ?? 3);
const total = mib * 1024 * 1024;

const home = new TempHome('pty-bench');
writeFileSync(join(home.home, '.bash_profile'), "PS1='$ '\n");
const driver = await Driver.start(home.env({ SHELL: '/bin/bash' }));
const session = await driver.newSession();
try {
  await session.waitForApp();
  const figures = [];
  for (let run = 0; run < runs; run += 1) {
    const id = 7000 + run;
    // Counts characters between STX and ETX; as little work per event as the page can do.
    await session.exec(async (sessionId) => {
      const tap = {
        counting: false,
        count: 0,
        events: 0,
        startedAt: 0,
        endedAt: 0,
        ready: false,
      };
      window.__ptyBench = tap;
      await window.__DEVODIZ__.event.listen('pty://output', (ev) => {
        if (ev.payload.id !== sessionId) return;
        const data = ev.payload.data;
        if (!tap.counting) {
          if (data.includes('GO42')) tap.ready = true;
          const at = data.indexOf('\x02');
          if (at < 0) return;
          tap.counting = true;
          tap.startedAt = performance.now();
          tap.count -= at + 1;
        }
        tap.events += 1;
        const end = data.indexOf('\x03');
        if (end >= 0) {
          tap.count += end;
          tap.endedAt = performance.now();
          tap.counting = false;
          tap.done = true;
          return;
        }
        tap.count += data.length;
      });
      await window.__DEVODIZ__.invoke('pty_spawn', {
        id: sessionId,
        cols: 120,
        rows: 40,
      });
    }, id);
    const before = residentBytes(session.shellPid);
    let peak = before;
    const sampler = setInterval(() => {
      peak = Math.max(peak, residentBytes(session.shellPid));
    }, 50);
    await session.exec(
      (sessionId, bytes) =>
        window.__DEVODIZ__.invoke('pty_write', {
          id: sessionId,
          data: `stty raw -echo; echo GO$((40+2)); printf '\\002'; yes | head -c ${bytes}; printf '\\003'; stty sane\n`,
        }),
      id,
      total,
    );
    await waitFor(() => session.exec(() => window.__ptyBench.done === true), {
      timeout: 600_000,
      interval: 100,
      what: 'the end of the output',
    });
    clearInterval(sampler);
    const tap = await session.exec(() => window.__ptyBench);
    const seconds = (tap.endedAt - tap.startedAt) / 1000;
    const mbps = total / 1e6 / seconds;
    figures.push(mbps);
    console.log(
      `run ${run + 1}: ${tap.count} of ${total} bytes in ${seconds.toFixed(2)} s: ` +
        `${mbps.toFixed(1)} MB/s, ${tap.events} events, shell RSS +${((peak - before) / 1048576).toFixed(1)} MiB`,
    );
    await session.exec((sessionId) => window.__DEVODIZ__.invoke('pty_kill', { id: sessionId }), id);
  }
  figures.sort((a, b) => a - b);
  console.log(
    `terminal output reaching the page: median ${figures[Math.floor(figures.length / 2)].toFixed(1)} MB/s, ` +
      `range ${figures[0].toFixed(1)}–${figures[figures.length - 1].toFixed(1)} MB/s over ${runs} runs (goal ≥ 100 MB/s)`,
  );
} finally {
  await session.delete().catch(() => {});
  await driver.stop();
  home.cleanup();
}
