// Five open tabs of the browser app in the real shell, under headless sway at 1280 × 800:
//   - switching tabs as a person does, by clicking a tab of the strip: the time from the click
//     event in the desktop page to the first grim shot of the page area that shows the new
//     tab's page (the app hides the old view, places the new one and shows it). Each page is
//     one colour of its own; the shots are small rectangles taken back to back, so the figure
//     is late by at most one shot (their own time is printed beside it). Also the time to the
//     first animation frame the new page itself draws after it turned visible (its wall clock,
//     read back through the page script). The switches go round the five tabs, so each one
//     shows a view that has been hidden for four switches.
//   - the resident memory of the web processes with the five pages open: the desktop's own
//     and each tab's (RSS and PSS, KiB), against the desktop's alone before the app opened.
//   node bench/browser_tabs.mjs [SWITCHES]     (default 40; runs itself in a private network
//                                               namespace with loopback only and in with-sway)
//   SHELL_BIN and AGENT_BIN as for the suites (default build/test). Goal: switch ≤ 100 ms.
// Measured on the shared 8-core machine (load average 18-39, far above its cores), 5 runs of
// 10-20 switches, the median of the runs' medians in ms (their range): click → on screen 195
// (135-335; a grim shot itself took 92-322, so the figure is late by up to that); click → the
// new page's first frame 182 (123-297); click → the page told it is visible 115 (68-168); the
// native floor, browser_show alone → visible 63 (39-73) and → first frame 132 (80-163). Goal
// missed at that load. No fixed wait on the path, but the app shows the new view from an
// effect after its render, which adds 30-95 ms before the page learns it is visible. Memory with
// five tabs: each tab's web process RSS 164 MB, PSS 42-46 MB; all six web processes RSS
// 1.05 GB, PSS 307-350 MB (the desktop's own RSS 231-240 MB).
import { spawn } from 'node:child_process';
import { sleep, until } from '../tests/e2e/lib/sway-shell.mjs';
import {
  insideSway,
  isWebProcess,
  loadAverage,
  loopbackOnly,
  parsePpm,
  shareOf,
  shellProcesses,
  spread,
  sumMemory,
} from './lib/shell-bench.mjs';
import {
  PAGE_MS,
  browserTabs,
  openBrowserApp,
  pageArea,
  startBrowserShell,
  typeAddress,
} from './lib/sway-browser.mjs';

const SWITCHES = Number(process.argv[2] ?? 40);
const TABS = 5;
const GOAL_MS = 100;
// How long a switched-to page may take before the switch counts as lost.
const SWITCH_MS = 5_000;
// Memory is read this long after the last page drew, once start-up work has settled.
const SETTLE_MS = 3_000;

const COLOURS = [
  [230, 30, 30],
  [30, 60, 230],
  [20, 170, 60],
  [240, 160, 20],
  [150, 40, 170],
];
const hex = (c) => `#${c.map((v) => v.toString(16).padStart(2, '0')).join('')}`;
// Each page writes the wall-clock time of its first frame after turning visible into its text,
// where the page script's read finds it.
const page = (i) => `<!doctype html><title>tab${i}</title>
<style>html,body{margin:0;height:100%;background:${hex(COLOURS[i])};overflow:hidden;font:12px sans-serif}</style>
<p id="shown">never</p>
<script>
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState !== 'visible') return;
  const visible = Date.now();
  requestAnimationFrame(() => {
    document.getElementById('shown').textContent = 'visible=' + visible + ' shown=' + Date.now();
  });
});
</script>`;

function print(report) {
  const { switches, memory, load } = report;
  console.log(`browser tabs: ${TABS} tabs, ${switches.screen.n} switches; load ${load.before} → ${load.after}`);
  if (report.errors.length) console.log(`errors:\n${report.errors.join('\n')}`);
  const row = (label, s) =>
    console.log(
      `  ${label.padEnd(46)} median ${String(s.median).padStart(6)}  p95 ${String(s.p95).padStart(6)}  worst ${String(s.worst).padStart(6)}`,
    );
  row('click → new page on screen (grim), ms', switches.screen);
  row('click → new page drew its first frame, ms', switches.drawn);
  row('click → new page told it is visible, ms', switches.visible);
  row('browser_show alone → the page told it is visible', switches.floorVisible);
  row('browser_show alone → that page drew, ms', switches.floor);
  row('one grim shot of the probe rectangle, ms', switches.shot);
  console.log(
    `  verdict: median ${switches.screen.median} ms ${switches.screen.median <= GOAL_MS ? '≤' : '>'} ${GOAL_MS} ms: ${switches.screen.median <= GOAL_MS ? 'met' : 'MISSED'}; lost ${switches.lost}`,
  );
  console.log(`  web processes before the app (KiB): ${JSON.stringify(memory.before)}`);
  for (const p of memory.open) console.log(`    ${p.role.padEnd(10)} pid ${p.pid}  RSS ${p.rss}  PSS ${p.pss}`);
  console.log(
    `  with ${TABS} tabs: web processes ${memory.webCount}, RSS ${memory.web.rss}, PSS ${memory.web.pss}; the tabs' alone RSS ${memory.tabs.rss}, PSS ${memory.tabs.pss}; every process of the shell RSS ${memory.all.rss}, PSS ${memory.all.pss}`,
  );
  console.log(JSON.stringify(report));
}

/** A grim shot of `rect`, taken in the background; resolves with {startedAt, image}. */
function shot(rect) {
  const geometry = `${Math.round(rect.x)},${Math.round(rect.y)} ${Math.round(rect.width)}x${Math.round(rect.height)}`;
  const startedAt = Date.now();
  return new Promise((ok, fail) => {
    const grim = spawn('grim', ['-t', 'ppm', '-g', geometry, '-']);
    const pieces = [];
    grim.stdout.on('data', (d) => pieces.push(d));
    grim.on('error', fail);
    grim.on('exit', (code) => {
      if (code !== 0) fail(new Error(`grim exited with ${code}`));
      else ok({ startedAt, endedAt: Date.now(), image: parsePpm(Buffer.concat(pieces)) });
    });
  });
}

loopbackOnly();
await insideSway(print, 900_000);

const report = { errors: [], load: { before: loadAverage() } };
const pages = Object.fromEntries(COLOURS.map((_, i) => [`/tab${i}.html`, page(i)]));
let browser = null;
try {
  browser = await startBrowserShell(pages);
  const { exec, session } = browser;
  const webBefore = shellProcesses(browser.shellPid).filter(isWebProcess);
  report.memory = { before: sumMemory(webBefore) };

  await openBrowserApp(browser);
  const area = await pageArea(exec);
  // A small rectangle in the middle of the page area, clear of the page's text.
  const probe = {
    x: area.x + area.width / 2 - 20,
    y: area.y + area.height / 2 - 20,
    width: 40,
    height: 40,
  };
  const shows = async (colour) => shareOf((await shot(probe)).image, colour) > 0.9;

  for (let i = 0; i < TABS; i += 1) {
    if (i > 0) {
      await session.click(await session.find('button[title="New tab"]'));
      await until(
        async () => {
          const s = await browserTabs(exec);
          return s?.tabs.length === i + 1 && s.tabs[i].active && !s.starting;
        },
        `tab ${i + 1} ready`,
        PAGE_MS,
      );
    }
    await typeAddress(session, `${browser.origin}/tab${i}.html`);
    await until(() => shows(COLOURS[i]), `tab ${i + 1}'s page on screen`, PAGE_MS);
  }
  const labels = (await browserTabs(exec)).tabs.map((t) => t.label);
  await sleep(SETTLE_MS);
  const all = shellProcesses(browser.shellPid);
  const web = all.filter(isWebProcess);
  const before = new Set(webBefore.map((p) => p.pid));
  report.memory.open = web.map((p) => ({ ...p, role: before.has(p.pid) ? 'desktop' : 'tab' }));
  report.memory.webCount = web.length;
  report.memory.web = sumMemory(web);
  report.memory.tabs = sumMemory(web.filter((p) => !before.has(p.pid)));
  report.memory.all = sumMemory(all);

  // The click's time in the desktop page, before the app's own handler runs.
  await exec(() => {
    document.addEventListener(
      'click',
      () => {
        window.__benchClickAt = Date.now();
      },
      true,
    );
  });
  const screen = [];
  const drawn = [];
  const visible = [];
  const floor = [];
  const floorVisible = [];
  const shotTimes = [];
  let lost = 0;
  let active = TABS - 1;
  /** The page's own clock: when it turned visible, and its first frame after. */
  const pageTimes = async (label) => {
    const read = await browser.invoke('browser_read', { label });
    const text = JSON.parse(read.value ?? '{}').text ?? '';
    return {
      visibleAt: Number(/visible=(\d+)/.exec(text)?.[1]),
      shownAt: Number(/shown=(\d+)/.exec(text)?.[1]),
    };
  };
  for (let n = 0; n < SWITCHES; n += 1) {
    // The app's path: a click on the next tab.
    const target = (active + 1) % TABS;
    const tab = await session.find(
      `[data-testid="browser-tabs"] [role="tab"][data-tab-label="${labels[target]}"]`,
    );
    await exec(() => {
      window.__benchClickAt = null;
    });
    const clicked = session.click(tab);
    let seenAt = null;
    const deadline = Date.now() + SWITCH_MS;
    while (seenAt === null && Date.now() < deadline) {
      const taken = await shot(probe);
      shotTimes.push(taken.endedAt - taken.startedAt);
      if (shareOf(taken.image, COLOURS[target]) > 0.9) seenAt = taken.startedAt;
    }
    await clicked;
    const clickAt = await exec(() => window.__benchClickAt);
    active = target;
    if (seenAt === null || clickAt === null) {
      lost += 1;
      continue;
    }
    screen.push(Math.max(0, seenAt - clickAt));
    const times = await pageTimes(labels[target]);
    if (times.shownAt >= clickAt) drawn.push(times.shownAt - clickAt);
    if (times.visibleAt >= clickAt) visible.push(times.visibleAt - clickAt);
    await sleep(150);

    // The native floor, alternated with it: the same view hidden, then shown again by the
    // one command from the desktop page, to its first frame.
    await browser.invoke('browser_show', { label: labels[target], visible: false });
    await until(async () => !(await shows(COLOURS[target])), 'the view hidden', SWITCH_MS);
    const sentAt = await exec((label) => {
      const at = Date.now();
      void window.__DEVODIZ__.invoke('browser_show', { label, visible: true });
      return at;
    }, labels[target]);
    await until(() => shows(COLOURS[target]), 'the view shown again', SWITCH_MS);
    const again = await pageTimes(labels[target]);
    if (again.shownAt >= sentAt) floor.push(again.shownAt - sentAt);
    if (again.visibleAt >= sentAt) floorVisible.push(again.visibleAt - sentAt);
    // A person looks at the page a moment before switching again.
    await sleep(150);
  }
  report.switches = {
    screen: spread(screen),
    drawn: spread(drawn),
    visible: spread(visible),
    floor: spread(floor),
    floorVisible: spread(floorVisible),
    shot: spread(shotTimes),
    lost,
    raw: screen,
  };
} catch (e) {
  report.errors.push(`${String(e?.stack ?? e)}\n${browser?.log() ?? ''}`);
} finally {
  await browser?.stop();
  report.load.after = loadAverage();
  report.switches ??= Object.fromEntries(
    ['screen', 'drawn', 'visible', 'floor', 'floorVisible', 'shot'].map((k) => [k, spread([])]),
  );
  report.switches.lost ??= 0;
  report.memory ??= { before: {}, open: [], web: {}, tabs: {}, all: {} };
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
