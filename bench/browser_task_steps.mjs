// The assistant's browsing loop in the real shell, under headless sway at 1280 × 800: a task of
// 60 scripted "scroll" steps, given in the side panel's task field as a person gives it, on a
// fixture page of 10,000 elements (2,500 rows of a link, a note and a mark), alternated with
// the same task on a page of 100 elements. The stand-in answers each step at once, so the time
// between two step requests as it logs their arrival (and, for the last step, between it and
// "/api/browser/end") is the app's own work per step: the action handed to the page script,
// the page wait (its first read 250 ms after the action), the read of the page, and the two
// hops of the request between the page and the agent; the agent's answer time is the stand-in's
// own (well under a millisecond). Also the time of one bare read (`browser_read`) of each page.
//   node bench/browser_task_steps.mjs [ROUNDS]   (default 2 rounds of each page; runs itself in
//                                                 a private network namespace with loopback
//                                                 only and in with-sway)
//   SHELL_BIN and AGENT_BIN as for the suites (default build/test). Goal: median step ≤ 1 s.
// Measured on the shared 8-core machine (load average 22-40), 3 runs of one task per page, the
// median of the runs' medians: the 10,008-element page 646 ms a step (runs 614-797, p95
// 929-1678, worst 1209-2916), one read 400 ms; the 108-element page 430 ms, one read 182 ms.
// Goal met. The floor of a step is the app's own 250 ms before its first read and the page
// script's 150 ms before it reads; the rest is mostly the read of the large page.
import { sleep, until } from '../tests/e2e/lib/sway-shell.mjs';
import { insideSway, loadAverage, loopbackOnly, spread } from './lib/shell-bench.mjs';
import { PAGE_MS, openBrowserApp, startBrowserShell, typeAddress } from './lib/sway-browser.mjs';

const ROUNDS = Number(process.argv[2] ?? 2);
const STEPS = 60;
const GOAL_MS = 1_000;
const READS = 10;
// A task of 60 steps of about half a second each ends well within this.
const TASK_MS = 180_000;

/** A page of `rows` rows of four elements each: a row, a link, a note and a mark. */
const rowsPage = (rows) => `<!doctype html><meta charset="utf-8"><title>rows ${rows}</title>
<style>body{font:14px sans-serif;margin:8px} .r{padding:2px 0} em{color:#666} b{color:#a00}</style>
<body><p id="n"></p>${Array.from(
  { length: rows },
  (_, i) =>
    `<div class="r"><a href="#r${i}">Item ${i}</a> <em>note ${i} of the list</em> <b>${i % 7}</b></div>`,
).join('')}
<script>document.getElementById('n').textContent = 'elements=' + document.getElementsByTagName('*').length;</script></body>`;

const PAGES = [
  { name: 'large', path: '/large.html', rows: 2_500 },
  { name: 'small', path: '/small.html', rows: 25 },
];

function print(report) {
  console.log(`browsing steps: ${STEPS} scroll steps a task; load ${report.load.before} → ${report.load.after}`);
  if (report.errors.length) console.log(`errors:\n${report.errors.join('\n')}`);
  for (const page of PAGES) {
    const r = report.pages?.[page.name];
    if (!r) continue;
    const s = r.steps;
    console.log(
      `  ${page.name} (${r.elements} elements, ${r.tasks} tasks): step median ${s.median} ms, p95 ${s.p95}, best ${s.best}, worst ${s.worst} (${s.n} steps); one read median ${r.read.median} ms, worst ${r.read.worst}`,
    );
  }
  const large = report.pages?.large?.steps;
  if (large) {
    console.log(
      `  verdict: 10,000-element page median ${large.median} ms ${large.median <= GOAL_MS ? '≤' : '>'} ${GOAL_MS} ms: ${large.median <= GOAL_MS ? 'met' : 'MISSED'}`,
    );
  }
  console.log(JSON.stringify(report));
}

loopbackOnly();
await insideSway(print, 1_800_000);

const report = { errors: [], load: { before: loadAverage() }, pages: {} };
let browser = null;
try {
  browser = await startBrowserShell(
    Object.fromEntries(PAGES.map((p) => [p.path, rowsPage(p.rows)])),
  );
  const { exec, session } = browser;
  const { tabs } = await openBrowserApp(browser);
  const label = tabs[0].label;
  const conversation = () =>
    exec(() => document.querySelector('[data-testid="browser-conversation"]')?.textContent ?? '');

  const load = async (page) => {
    await typeAddress(session, `${browser.origin}${page.path}`);
    return until(
      async () => {
        const read = await browser.invoke('browser_read', { label });
        const snap = JSON.parse(read.value ?? '{}');
        return snap.readyState === 'complete' && snap.url?.endsWith(page.path) && snap;
      },
      `${page.name} loaded`,
      PAGE_MS,
    );
  };

  const samples = Object.fromEntries(PAGES.map((p) => [p.name, { steps: [], reads: [], tasks: 0 }]));
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const page of PAGES) {
      const mine = samples[page.name];
      const loaded = await load(page);
      mine.elements = Number(/elements=(\d+)/.exec(loaded.text ?? '')?.[1]);
      for (let i = 0; i < READS / ROUNDS; i += 1) {
        const started = Date.now();
        await browser.invoke('browser_read', { label });
        mine.reads.push(Date.now() - started);
      }
      const session_id = `bench-${page.name}-${round}`;
      await browser.control('requests/clear', {});
      await browser.control('browser/script', {
        start: { ok: true, session_id, title: 'Scroll', stages: [] },
        steps: [{ ok: true, thought: 'reading on', action: { tool: 'scroll', direction: 'down' } }],
      });
      const field = await session.find('[data-testid="browser-task-field"]');
      await session.click(field);
      await session.request('POST', `/element/${field}/value`, {
        text: `read the whole list ${round}\uE007`,
      });
      const log = await until(
        async () => {
          const all = await browser.requests();
          return all.some((r) => r.target === '/api/browser/end') && all;
        },
        `the end of the ${page.name} task`,
        TASK_MS,
      ).catch(async (e) => {
        throw new Error(`${e.message}; the panel shows "${await conversation()}"`);
      });
      const steps = log.filter((r) => r.target === '/api/browser/step').map((r) => r.at_ms);
      const end = log.find((r) => r.target === '/api/browser/end').at_ms;
      if (steps.length !== STEPS) throw new Error(`${steps.length} steps, not ${STEPS}`);
      const times = [...steps.slice(1), end].map((at, i) => at - steps[i]);
      mine.steps.push(...times);
      mine.tasks += 1;
      await sleep(500);
    }
  }
  for (const page of PAGES) {
    const mine = samples[page.name];
    report.pages[page.name] = {
      elements: mine.elements,
      tasks: mine.tasks,
      steps: spread(mine.steps),
      read: spread(mine.reads),
      raw: mine.steps,
    };
  }
} catch (e) {
  report.errors.push(`${String(e?.stack ?? e)}\n${browser?.log() ?? ''}`);
} finally {
  await browser?.stop();
  report.load.after = loadAverage();
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
