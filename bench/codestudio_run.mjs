// A long run of the code studio's agent in the real shell (WebKitGTK through WebKitWebDriver
// under Xvfb at 1280 × 800, the stand-in on its socket): a message sent from the copilot's input
// starts a scripted run of 2,000 `code_agent` events on the event stream, 5 ms apart (1,800
// status lines for the work strip, every tenth event an assistant entry of a little Markdown),
// then its end. Measured while it plays and for a second after:
//   - the page's frame intervals (requestAnimationFrame deltas): median, 95th percentile,
//     worst, and how many exceed 32 ms;
//   - memory: the resident memory of the desktop's web process (RSS, read in /proc every
//     250 ms) and the page's element count, from the moment the strip holds its 300 lines to the
//     end of the run, whose growth then should be the assistant entries' alone.
// Two sides alternate, each in a fresh shell: the strip's log opened (its lines drawn) and left
// closed (its newest line only).
//   unshare -n bash -c 'ip link set lo up; node bench/codestudio_run.mjs [PAIRS]' is done by the
//   script itself (default 2 pairs of the two sides)
//   AGENT_BIN and SHELL_BIN as for the suites. Goals: every frame under 32 ms; memory flat once
//   the strip holds 300 lines.
// Measured on the shared 8-core machine (load average 25-51), 5 runs of each side, medians:
// log open 100 frames in the 12 s instead of about 700, p95 893 ms, worst 2.4-22 s; log closed
// 94 frames, p95 851 ms. Web process RSS 334-365 MB when the strip holds 300 lines, 396-431 MB
// at the end, the page's elements 2,149 (open) and 1,848 (closed) with the 200 entries: the
// strip itself stays at its 300 lines. Goal missed. The same 2,000 events addressed to another
// session (the studio ignores them, its run and spinner going) give 710 frames, p50 17 ms.
// Then each event was applied and drawn on its own and each new entry drew every entry again;
// now a frame's events are applied in one change and only new entries are drawn. Alternating
// with the code before, 2 runs of each side each (load 43-55): log open 119-134 frames (before
// 79-83), p95 555-678 ms (before 608-1,496), worst 1.4-1.8 s (before 15-19 s); log closed
// 165-172 frames (before 90-94), p95 272-386 ms (before 953-1,131), worst 0.8-0.9 s (before
// 3-5 s). RSS from 300 lines to the end 321-328 → 394-409 MB, the growth the entries'. Goal
// still missed: what remains is the engine's, not the studio's handling. With the run over,
// one text changed each frame anywhere in the studio (the strip's headline, its title; no
// script, no layout to speak of: 0.2 ms) holds frames at 47-113 ms p50, while the same change
// in a fixed element over the desktop keeps 17 ms; neither dropping the studio's backdrop blur,
// every filter and shadow, hiding the editor, nor a layer of the strip's own changes that.
// In this virtual machine 37 % of the web process's samples were the kernel's TLB flushes of
// freed memory.
import { mkdirSync, realpathSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { findWebProcess, sleep, waitFor } from '../tests/e2e/lib/harness.mjs';
import { startRealDesktop } from '../tests/e2e/lib/real-desktop.mjs';
import { frameFigures } from './lib/figures.mjs';
import { loadAverage, loopbackOnly, median, memoryKib } from './lib/shell-bench.mjs';

const PAIRS = Number(process.argv[2] ?? 2);
const EVENTS = 2_000;
const GAP_MS = 5;
const STRIP_LINES = 300;
const FRAME_GOAL_MS = 32;
const SAMPLE_MS = 250;
// The run plays for EVENTS × GAP_MS; it has ended within this after that.
const RUN_MS = 60_000;

const events = [{ payload: { event: 'run_start' }, delay_ms: 0 }];
for (let i = 0; i < EVENTS; i += 1) {
  events.push(
    i % 10 === 9
      ? {
          payload: {
            event: 'assistant',
            text: `Step ${i}: updated **src/file${i}.ts** and ran \`npm test\`:\n\n- ${i % 7} checks passed\n- see [the log](http://127.0.0.1:9/log${i})`,
          },
          delay_ms: GAP_MS,
        }
      : { payload: { event: 'status', text: `working on step ${i} of the plan` }, delay_ms: GAP_MS },
  );
}
events.push({ payload: { event: 'run_end', ok: true }, delay_ms: GAP_MS });

// Page side: every frame interval from now on, and the elements and strip lines every 250 ms.
function watchRun(sampleMs) {
  const bench = { deltas: [], samples: [], stop: false };
  window.__benchRun = bench;
  let last = performance.now();
  const tick = (now) => {
    bench.deltas.push(now - last);
    last = now;
    if (!bench.stop) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  const sample = () => {
    if (bench.stop) return;
    const count = document.querySelector('[data-testid="work-strip"] button span:nth-of-type(2)');
    bench.samples.push({
      at: Date.now(),
      elements: document.getElementsByTagName('*').length,
      lines: Number(count?.textContent ?? 0),
      assistant: document.querySelectorAll('[data-testid="assistant-entry"]').length,
    });
    setTimeout(sample, sampleMs);
  };
  sample();
}

async function oneRun(logOpen) {
  let project;
  const desktop = await startRealDesktop('bench-codestudio-run', {
    beforeShell: async (agent) => {
      const projects = join(agent.home.home, 'projects');
      project = join(projects, 'bench');
      mkdirSync(project, { recursive: true });
      writeFileSync(join(project, 'index.ts'), 'export const x = 1;\n');
      project = realpathSync(project);
      await agent.control('code/projects', { path: projects });
    },
  });
  try {
    const { session, agent } = desktop;
    const web = findWebProcess(session.shellPid)?.pid;
    if (!web) throw new Error('no web process of the shell');
    await agent.emit('UI_COMMAND', {
      surface: 'codeStudio',
      action: 'open',
      params: { projectPath: project, projectName: 'bench' },
    });
    await waitFor(
      () => session.exec(() => document.querySelector('[data-testid="studio-workspace"]') !== null),
      { timeout: 20_000, what: 'the workspace' },
    );
    await agent.control('code/script', { events });
    await session.exec(watchRun, SAMPLE_MS);
    const rss = [];
    let sampling = true;
    const sampler = (async () => {
      while (sampling) {
        const m = memoryKib(web);
        if (m) rss.push({ at: Date.now(), rss: m.rss });
        await sleep(SAMPLE_MS);
      }
    })();
    const field = await session.find('[data-testid="copilot-input"]');
    await session.click(field);
    await session.request('POST', `/element/${field}/value`, { text: 'build the thing\uE007' });
    if (logOpen) {
      const strip = await waitFor(
        () => session.exec(() => document.querySelector('[data-testid="work-strip"] button') !== null),
        { timeout: 10_000, what: 'the work strip' },
      ).then(() => session.find('[data-testid="work-strip"] button'));
      await session.click(strip);
    }
    await waitFor(
      () =>
        session.exec(() =>
          document.querySelector('[data-testid="work-headline"]')?.textContent.startsWith('Worked'),
        ),
      { timeout: RUN_MS, interval: 200, what: 'the end of the run' },
    );
    await sleep(1_000);
    const page = await session.exec(() => {
      window.__benchRun.stop = true;
      const { deltas, samples } = window.__benchRun;
      return {
        deltas,
        samples,
        drawnLines: document.querySelectorAll('[data-testid="work-log"] > div').length,
        headline: document.querySelector('[data-testid="work-headline"]')?.textContent,
      };
    });
    sampling = false;
    await sampler;
    // From the first sample with a full strip to the end of the run.
    const full = page.samples.find((s) => s.lines >= STRIP_LINES);
    const lastPage = page.samples.at(-1);
    const at = (list, time) => list.find((s) => s.at >= time) ?? list.at(-1);
    const rssFull = full ? at(rss, full.at) : null;
    const rssEnd = rss.at(-1);
    const frames = frameFigures(page.deltas.slice(1));
    return {
      logOpen,
      frames: { ...frames, over: page.deltas.slice(1).filter((d) => d > FRAME_GOAL_MS).length },
      headline: page.headline,
      drawnLines: page.drawnLines,
      memory: {
        atFull: rssFull && { rss: rssFull.rss, elements: full.elements, assistant: full.assistant },
        atEnd: { rss: rssEnd.rss, elements: lastPage.elements, assistant: lastPage.assistant },
        peakRss: Math.max(...rss.map((s) => s.rss)),
      },
      load: loadAverage(),
    };
  } finally {
    await desktop.stop();
  }
}

loopbackOnly();
const before = loadAverage();
const runs = [];
for (let pair = 0; pair < PAIRS; pair += 1) {
  // The side that goes first turns each pair.
  for (const logOpen of pair % 2 ? [false, true] : [true, false]) {
    const run = await oneRun(logOpen);
    runs.push(run);
    console.error(`  ${JSON.stringify(run)}`);
  }
}
console.log(`code studio run: ${EVENTS} events ${GAP_MS} ms apart; load ${before} → ${loadAverage()}`);
for (const logOpen of [true, false]) {
  const mine = runs.filter((r) => r.logOpen === logOpen);
  const m = (f) => +median(mine.map(f)).toFixed(1);
  console.log(
    `  log ${logOpen ? 'open  ' : 'closed'} (${mine.length} runs, medians): frames ${m((r) => r.frames.frames)}, p50 ${m((r) => r.frames.p50)} ms, p95 ${m((r) => r.frames.p95)}, worst ${m((r) => r.frames.max)}, over ${FRAME_GOAL_MS} ms ${m((r) => r.frames.over)}; web process RSS at 300 lines ${m((r) => r.memory.atFull?.rss ?? NaN)} KiB → end ${m((r) => r.memory.atEnd.rss)} KiB (elements ${m((r) => r.memory.atFull?.elements ?? NaN)} → ${m((r) => r.memory.atEnd.elements)}, assistant entries ${m((r) => r.memory.atFull?.assistant ?? NaN)} → ${m((r) => r.memory.atEnd.assistant)}); drawn log lines ${m((r) => r.drawnLines)}`,
  );
}
console.log(JSON.stringify(runs));
