// Runs inside scripts/with-sway as the test user, for browser_views.test.mjs: serves the fixture
// pages on 127.0.0.1, drives the real shell through WebKitWebDriver, steps through the browser
// commands, takes grim screenshots and prints one JSON report of what it saw on stdout.
//   node browser_scenario.mjs WEBDRIVER_MODULE PNG_MODULE SWAY_SHELL_MODULE FIXTURE_FILES…
// The modules and fixtures come as arguments so that with-sway makes them readable for the user.
import { spawn, spawnSync } from 'node:child_process';
import {
  appendFileSync,
  copyFileSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const { Session } = await import(pathToFileURL(process.argv[2]).href);
const { decodePng } = await import(pathToFileURL(process.argv[3]).href);
const { startShellSession } = await import(pathToFileURL(process.argv[4]).href);
const fixtures = process.argv.slice(5);
const out = process.env.ARTIFACTS_DIR;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(probe, what, timeout = 20_000) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (e) {
      last = e;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what} ${last ?? ''}`);
    await sleep(100);
  }
}

function freePort() {
  return new Promise((res, rej) => {
    const srv = createServer();
    srv.on('error', rej);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => res(port));
    });
  });
}

function swaymsg(...args) {
  const r = spawnSync('swaymsg', args, { encoding: 'utf8', timeout: 10_000 });
  if (r.status !== 0) throw new Error(`swaymsg ${args.join(' ')} failed: ${r.stdout}${r.stderr}`);
  return r.stdout;
}

/**
 * A grim screenshot of the output; the bounding box of its red pixels. A pixel counts as red
 * when red clearly dominates: after a live change of the output's scale the engine may keep
 * painting the page at the old scale and GTK scales it up, which blends the outermost device
 * pixels with what lies behind (75 % red). They still belong to the rectangle; `pure` says
 * whether its corners are pure red.
 */
function redBox(name) {
  const r = spawnSync('grim', ['-o', 'HEADLESS-1', join(out, name)], { timeout: 20_000 });
  if (r.status !== 0) throw new Error(`grim failed: ${r.stderr}`);
  const png = decodePng(readFileSync(join(out, name)));
  let box = null;
  for (let y = 0; y < png.height; y++) {
    for (let x = 0; x < png.width; x++) {
      const i = (y * png.width + x) * png.channels;
      if (png.pixels[i] >= 160 && png.pixels[i + 1] <= 40 && png.pixels[i + 2] <= 40) {
        if (!box) box = { x0: x, y0: y, x1: x, y1: y };
        box.x0 = Math.min(box.x0, x);
        box.y0 = Math.min(box.y0, y);
        box.x1 = Math.max(box.x1, x);
        box.y1 = Math.max(box.y1, y);
      }
    }
  }
  const image = { width: png.width, height: png.height };
  if (!box) return { image, x: null };
  const pureAt = (x, y) => {
    const i = (y * png.width + x) * png.channels;
    return png.pixels[i] === 255 && png.pixels[i + 1] === 0 && png.pixels[i + 2] === 0;
  };
  const pure = [
    [box.x0, box.y0],
    [box.x1, box.y0],
    [box.x0, box.y1],
    [box.x1, box.y1],
  ].every(([x, y]) => pureAt(x, y));
  return {
    image,
    x: box.x0,
    y: box.y0,
    width: box.x1 - box.x0 + 1,
    height: box.y1 - box.y0 + 1,
    pure,
  };
}

/**
 * Screenshots until the red box is `want` ({x, y, width, height}, or {x: null} for none) or
 * `timeout` passes; the last one is returned either way. A compositor that has just changed
 * scale, or a page that is still painting, shows its final frame a moment later.
 */
async function settledRedBox(name, want, timeout = 6_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const box = redBox(name);
    const same =
      want.x === null
        ? box.x === null
        : box.pure && ['x', 'y', 'width', 'height'].every((k) => box[k] === want[k]);
    if (same || Date.now() > deadline) return box;
    await sleep(250);
  }
}

/** A mono 16-bit WAV of `seconds` of a quiet tone, for the media fixture. */
function toneWav(seconds) {
  const rate = 8000;
  const samples = rate * seconds;
  const buf = Buffer.alloc(44 + samples * 2);
  buf.write('RIFF', 0);
  buf.writeUInt32LE(36 + samples * 2, 4);
  buf.write('WAVEfmt ', 8);
  buf.writeUInt32LE(16, 16);
  buf.writeUInt16LE(1, 20);
  buf.writeUInt16LE(1, 22);
  buf.writeUInt32LE(rate, 24);
  buf.writeUInt32LE(rate * 2, 28);
  buf.writeUInt16LE(2, 32);
  buf.writeUInt16LE(16, 34);
  buf.write('data', 36);
  buf.writeUInt32LE(samples * 2, 40);
  for (let i = 0; i < samples; i++)
    buf.writeInt16LE(Math.round(2000 * Math.sin((2 * Math.PI * 440 * i) / rate)), 44 + i * 2);
  return buf;
}

/** Resident memory (kB) of the shell and of WebKit's web and network processes of this user. */
function shellMemory() {
  const rows = [];
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      const name = /^Name:\s+(.*)$/m.exec(status)?.[1] ?? '';
      const uid = Number(/^Uid:\s+(\d+)/m.exec(status)?.[1]);
      const rss = Number(/^VmRSS:\s+(\d+)/m.exec(status)?.[1] ?? 0);
      const web = name.startsWith('WebKit') && name !== 'WebKitWebDriver';
      if (uid === process.getuid() && (name === 'shell' || web)) rows.push({ name, rss });
    } catch {
      /* gone meanwhile */
    }
  }
  const sum = (list) => list.reduce((a, r) => a + r.rss, 0);
  const web = rows.filter((r) => r.name !== 'shell');
  return { shellKb: sum(rows) - sum(web), webProcessesKb: sum(web), webProcesses: web.length };
}

/** browser_read on a page of 10,000 elements, and the memory of five open views. */
async function runBench({ call, read, readUntil, page, root }) {
  let body = '';
  for (let i = 0; i < 2500; i++)
    body += `<div><span>row ${i}</span><a href="#${i}">link ${i}</a><i>x</i></div>\n`;
  writeFileSync(join(root, 'big.html'), `<!doctype html><title>big</title><body>${body}</body>`);
  const view = { x: 0, y: 0, width: 800, height: 600 };
  const B = 'tarni-browser-bench0';
  const before = shellMemory();
  const rounds = async () => {
    const times = [];
    for (let i = 0; i < 20; i++) times.push((await read(B)).ms);
    return times.sort((a, b) => a - b);
  };
  // The same round trip on a tiny page: the 150 ms wait plus the way through the driver and
  // the shell, which the big page's figure less this one leaves as the snapshot's own time.
  await call('browser_create', { label: B, url: page('red.html'), ...view });
  await readUntil(B, (snap) => snap.title === 'red', 'the tiny page');
  const tiny = await rounds();
  await call('browser_navigate', { label: B, url: page('big.html') });
  const first = await readUntil(B, (snap) => snap.title === 'big', 'the big page');
  const nodes = (first.raw.match(/"id":"m/g) ?? []).length;
  const times = await rounds();
  for (let i = 1; i < 5; i++) {
    await call('browser_create', {
      label: `tarni-browser-bench${i}`,
      url: page('big.html'),
      ...view,
    });
    await readUntil(`tarni-browser-bench${i}`, (snap) => snap.title === 'big', 'another view');
  }
  await sleep(2_000);
  report.bench = {
    pageElements: 10_000,
    elementsInReply: nodes,
    readMs: { min: times[0], median: times[10], max: times[19] },
    tinyPageReadMs: { min: tiny[0], median: tiny[10], max: tiny[19] },
    snapshotPastDelayMs: { median: times[10] - 150, max: times[19] - 150 },
    snapshotBeyondTinyPageMs: { median: times[10] - tiny[10], max: times[19] - tiny[19] },
    memoryKb: { noView: before, fiveViews: shellMemory() },
  };
}

const report = { errors: [], steps: {} };
let shell = null;
let server = null;
let startLog = ''; // the driver's output when the session never started
try {
  const root = mkdtempSync(join(tmpdir(), 'browser-fixtures-'));
  for (const f of fixtures) copyFileSync(f, join(root, basename(f)));
  writeFileSync(join(root, 'tone.wav'), toneWav(30));
  const pagePort = await freePort();
  server = spawn(
    '/usr/bin/python3',
    ['-m', 'http.server', String(pagePort), '--bind', '127.0.0.1', '--directory', root],
    { stdio: ['ignore', 'ignore', 'ignore'] },
  );
  const page = (name) => `http://127.0.0.1:${pagePort}/${name}`;
  await until(
    () =>
      fetch(page('red.html')).then(
        (r) => r.ok,
        () => false,
      ),
    'the fixture server',
  );

  // The shell's output also goes to an artifact as it comes, for a run that hangs.
  shell = await startShellSession(Session, {
    scriptTimeout: 60_000,
    onOutput: (d) => appendFileSync(join(out, 'browser-shell.log'), d),
  });
  const { session } = shell;
  await session.exec(async () => {
    window.__seen = [];
    for (const name of ['browser://navigated', 'tarni://browser', 'state_event', 'voice-final']) {
      await window.__DEVODIZ__.event.listen(name, (ev) => window.__seen.push([name, ev.payload]));
    }
  });
  const seen = () => session.exec(() => window.__seen);
  const call = (cmd, args) =>
    session
      .exec(
        (c, a) => {
          const t0 = performance.now();
          return window.__DEVODIZ__.invoke(c, a).then(
            (v) => ({ value: v, ms: performance.now() - t0 }),
            (e) => ({ error: e, ms: performance.now() - t0 }),
          );
        },
        cmd,
        args,
      )
      .catch((e) => ({ driverError: String(e.message ?? e) }));
  const read = async (label) => {
    const r = await call('browser_read', { label });
    return r.error === undefined ? { raw: r.value, snap: JSON.parse(r.value), ms: r.ms } : r;
  };
  const readUntil = (label, probe, what) =>
    until(async () => {
      const r = await read(label);
      return r.snap && probe(r.snap) ? r : null;
    }, what);
  const action = (label, a) => call('browser_action', { label, action: a });
  const logged = (snap) => snap.text.split('\n');
  const s = report.steps;

  if (process.env.BROWSER_BENCH === '1') {
    await runBench({ call, read, readUntil, page, root });
    throw new Error('__bench_done__');
  }

  // Labels and refusals before anything is open.
  s.refusals = {
    capital: await call('browser_show', { label: 'Tarni-browser-x', visible: true }),
    short: await call('browser_close', { label: 'tarni-browse' }),
    closeUnknown: await call('browser_close', { label: 'tarni-browser-none' }),
    readUnknown: await call('browser_read', { label: 'tarni-browser-none' }),
    zoomUnknown: await call('browser_zoom', { label: 'tarni-browser-none', factor: 1 }),
    script: await call('browser_create', {
      label: 'tarni-browser-red',
      url: 'javascript://x%0Aalert(1)',
      x: 0,
      y: 0,
      width: 10,
      height: 10,
    }),
    appPage: await call('browser_create', {
      label: 'tarni-browser-red',
      url: 'devodiz://localhost/index.html',
      x: 0,
      y: 0,
      width: 10,
      height: 10,
    }),
  };

  // A solid red page at (100, 50) sized 300 × 200.
  const rect = { x: 100, y: 50, width: 300, height: 200 };
  s.create = await call('browser_create', {
    label: 'tarni-browser-red',
    url: page('red.html'),
    ...rect,
  });
  await readUntil('tarni-browser-red', (snap) => snap.readyState === 'complete', 'red to load');
  await until(
    () => shell.log().includes('[browser] placed tarni-browser-red'),
    'the placement line',
  );
  s.redScale1 = await settledRedBox('browser-red-scale1.png', rect);
  s.bounds = await call('browser_bounds', { label: 'tarni-browser-red', ...rect });
  await until(() => shell.log().split('reparented=false').length > 1, 'the second placement line');
  s.zoom = await call('browser_zoom', { label: 'tarni-browser-red', factor: 0.1 });

  // Re-creating on the open label navigates it and emits one event; the page's own link, none.
  s.recreate = await call('browser_create', {
    label: 'tarni-browser-red',
    url: page('links.html'),
    ...rect,
  });
  await readUntil('tarni-browser-red', (snap) => snap.title === 'links', 'links to load');
  await action('tarni-browser-red', { tool: 'click', selector: '#back' });
  await readUntil('tarni-browser-red', (snap) => snap.title === 'red', 'the link back to red');
  await sleep(500);
  s.navigatedEvents = (await seen()).filter(([n]) => n === 'browser://navigated');

  // Scale 2: the same logical rectangle covers twice the device pixels.
  swaymsg('output', 'HEADLESS-1', 'scale', '2');
  await sleep(1_500);
  s.boundsScale2 = await call('browser_bounds', { label: 'tarni-browser-red', ...rect });
  await until(() => shell.log().includes('scale=2'), 'the scale-2 placement line');
  // GTK margins are logical pixels: the output shows the rectangle at twice the numbers.
  s.redScale2 = await settledRedBox('browser-red-scale2.png', {
    x: 200,
    y: 100,
    width: 600,
    height: 400,
  });
  swaymsg('output', 'HEADLESS-1', 'scale', '1');
  await sleep(1_500);

  // Hidden by the interface (a suppressed Browser app), the view stays hidden when it is moved.
  s.hide = await call('browser_show', { label: 'tarni-browser-red', visible: false });
  s.hidden = await settledRedBox('browser-red-hidden.png', { x: null });
  const moved = { x: 150, y: 80, width: 300, height: 200 };
  s.boundsHidden = await call('browser_bounds', { label: 'tarni-browser-red', ...moved });
  await until(
    () => shell.log().includes('placed tarni-browser-red at=(150,80)'),
    'the hidden view placed',
  );
  await sleep(500);
  s.hiddenAfterBounds = redBox('browser-red-hidden-moved.png');
  await call('browser_show', { label: 'tarni-browser-red', visible: true });
  s.shownAgain = await settledRedBox('browser-red-shown-again.png', moved);

  s.close = await call('browser_close', { label: 'tarni-browser-red' });
  const closedAt = Date.now();
  await until(
    () => shell.log().includes('[browser] hid the empty browser layer'),
    'the layer to hide',
    5_000,
  );
  s.layerHiddenAfterMs = Date.now() - closedAt;
  s.afterClose = await settledRedBox('browser-red-closed.png', { x: null });
  s.readClosed = await call('browser_read', { label: 'tarni-browser-red' });

  // Reads: element and text limits, passwords, sorted keys, the 150 ms wait.
  const view = { x: 0, y: 0, width: 800, height: 600 };
  const R = 'tarni-browser-read';
  await call('browser_create', { label: R, url: page('buttons.html'), ...view });
  const buttons = await readUntil(R, (snap) => snap.title === 'buttons', 'buttons to load');
  s.buttons = {
    raw: buttons.raw,
    ms: buttons.ms,
    ids: buttons.snap.elements.map((e) => e.id),
    labels: buttons.snap.elements.map((e) => e.label),
  };
  s.navigate = await call('browser_navigate', { label: R, url: `  ${page('text.html')}\n` });
  const text = await readUntil(R, (snap) => snap.title === 'text', 'text to load');
  s.text = { length: text.snap.text.length, head: text.snap.text.slice(0, 40) };
  s.navigateBad = await call('browser_navigate', { label: R, url: 'javascript://%0Aalert(1)' });

  // Actions on a page that logs what reaches it.
  await call('browser_navigate', { label: R, url: page('actions.html') });
  await readUntil(R, (snap) => snap.title === 'actions', 'actions to load');
  await action(R, { tool: 'fill', selector: '#q', value: 'hello', submit: true });
  await action(R, { tool: 'fill', selector: '#solo', value: 'world', submit: true });
  await action(R, { tool: 'select', selector: '#colour', value: 'gReEn' });
  await action(R, { tool: 'select', selector: '#colour', value: 'purple' });
  await action(R, { tool: 'find', query: 'needle' });
  await sleep(300);
  await action(R, { tool: 'find', query: 'needle' });
  await sleep(300);
  await action(R, { tool: 'find', query: 'needle', dir: 'prev' });
  await sleep(300);
  await action(R, { tool: 'find_clear' });
  await sleep(300);
  await action(R, { tool: 'media', op: 'play' });
  await action(R, { tool: 'scroll', direction: 'down', amount: 1 });
  await sleep(1_500);
  const acted = await read(R);
  s.actions = { log: logged(acted.snap), scroll: acted.snap.scroll, media: acted.snap.media };
  await action(R, { tool: 'back' });
  s.back = (await readUntil(R, (snap) => snap.title === 'text', 'back to text')).snap.url;
  await action(R, { tool: 'forward' });
  s.forward = (await readUntil(R, (snap) => snap.title === 'actions', 'forward')).snap.url;

  // A page that holds its thread never answers: the read gives up after 6 s.
  await action(R, { tool: 'click', selector: '#busy' });
  s.busyRead = await call('browser_read', { label: R });
  await readUntil(R, (snap) => snap.title === 'actions', 'the busy page to recover');
  await call('browser_close', { label: R });

  // A hostile page: its globals, forged messages and emits change nothing.
  const H = 'tarni-browser-hostile';
  await call('browser_create', { label: H, url: page('hostile.html'), ...view });
  await readUntil(H, (snap) => snap.text.includes('frame {'), 'the hostile page and its frame');
  await sleep(1_000);
  const hostile = await read(H);
  await action(H, { tool: 'click', selector: '#app' });
  await sleep(1_000);
  const afterLink = await read(H);
  s.hostile = {
    raw: hostile.raw,
    log: logged(hostile.snap),
    elements: hostile.snap.elements.map((e) => e.label),
    afterLink: afterLink.snap
      ? {
          url: afterLink.snap.url,
          title: afterLink.snap.title,
          text: afterLink.snap.text.slice(0, 200),
        }
      : { error: afterLink.error },
    navigateApp: await call('browser_navigate', { label: H, url: 'devodiz://localhost/' }),
    navigateAsset: await call('browser_navigate', {
      label: H,
      url: 'asset://localhost/etc/hostname',
    }),
    seen: (await seen()).filter(([n]) => n !== 'browser://navigated'),
  };
  await call('browser_close', { label: H });
} catch (e) {
  if (e?.message !== '__bench_done__') report.errors.push(String(e?.stack ?? e));
  startLog = e?.log ?? '';
} finally {
  if (server && server.exitCode === null) server.kill('SIGTERM');
  await shell?.stop();
  const log = shell ? shell.log() : startLog;
  report.browserLog = log.split('\n').filter((l) => l.startsWith('[browser] '));
  report.log = log.slice(-20_000);
  process.stdout.write(`${JSON.stringify(report)}\n`, () => process.exit(0));
}
