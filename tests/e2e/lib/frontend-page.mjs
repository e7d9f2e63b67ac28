// Helpers of the Chromium suites: the interface as a plain web page (built with vite, served
// from a local static server), the stand-in agent on 127.0.0.1:8000, and a Chromium page
// whose clock the test drives.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { GiveUp, TempHome, repoRoot, shellBin, sleep, startGroup, waitFor } from './harness.mjs';

export const agentBin = resolve(process.env.AGENT_BIN ?? join(shellBin, '..', 'devodiz-agent'));
export const agentAddress = '127.0.0.1:8000';
export const agentUrl = `http://${agentAddress}`;
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
/**
 * Chromium sends a request again by itself when a reused idle connection closes with no
 * answer, once per idle connection it still holds (up to six for one host): a scripted hang-up
 * is queued this many times, and the rest cleared once the failure shows.
 */
export const DROPS_FOR_RETRIES = 8;

/**
 * The built interface: FRONTEND_DIST when set (the build's frontend/dist, or the ctest
 * fixture's own build where the build makes none), else a fresh vite build into a temporary
 * folder, removed by `cleanup`.
 */
export function frontendDist() {
  const given = process.env.FRONTEND_DIST;
  if (given) {
    if (!existsSync(join(given, 'index.html'))) {
      throw new Error(`FRONTEND_DIST=${given} holds no index.html: build the interface first`);
    }
    return { dir: given, cleanup() {} };
  }
  const dir = mkdtempSync(join(tmpdir(), 'devodiz-fe-dist-'));
  buildFrontend(dir);
  return { dir, cleanup: () => rmSync(dir, { recursive: true, force: true }) };
}

/** Builds the interface into `outDir` (never into frontend/dist, which is shared). */
export function buildFrontend(outDir) {
  const vite = join(repoRoot, 'frontend/node_modules/.bin/vite');
  // The test build: probes on, outside services on the loopback stub, and the agent's events
  // read over HTTP, since a plain browser has no shell to carry them.
  const result = spawnSync(
    vite,
    ['build', '--mode', 'e2e', '--outDir', outDir, '--emptyOutDir', '--logLevel', 'warn'],
    {
      cwd: join(repoRoot, 'frontend'),
      encoding: 'utf8',
      timeout: 180_000,
      env: { ...process.env, VITE_EVENTS_OVER_HTTP: '1' },
    },
  );
  if (result.status !== 0) {
    throw new Error(
      `vite build failed (${result.status ?? result.signal})\n${result.stdout}\n${result.stderr}`,
    );
  }
}

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.woff': 'font/woff',
  '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

/** Serves `dir` on a free loopback port; unknown paths get index.html. Resolves with its URL. */
export async function serveStatic(dir) {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    let file = normalize(join(root, path));
    if (!file.startsWith(root) || !existsSync(file) || statSync(file).isDirectory()) {
      file = join(root, 'index.html');
    }
    res.writeHead(200, {
      'Content-Type': MIME[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    res.end(readFileSync(file));
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', ok);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise((ok) => server.close(ok)),
  };
}

/**
 * The stand-in agent with its test controls on 127.0.0.1:8000, in a private runtime
 * directory. `start` may be called again after `stop` (the same port, a fresh request log).
 */
export class StandInAgent {
  constructor(name) {
    this.home = new TempHome(name);
    this.group = null;
  }

  async start() {
    if (!existsSync(agentBin)) {
      throw new Error(`no stand-in agent at ${agentBin}: build the devodiz-agent target`);
    }
    const group = startGroup(agentBin, ['--tcp', agentAddress, '--test'], {
      env: this.home.env({ DEVODIZ_AGENT_STATE: join(this.home.dir, 'agent-state.json') }),
      name: 'devodiz-agent',
    });
    this.group = group;
    await waitFor(
      () => {
        if (!group.running) throw new GiveUp(`the agent ended\n${group.log()}`);
        return group.out.stdout.includes(`serving on ${agentUrl}`);
      },
      { timeout: 10_000, what: `the agent on ${agentAddress}` },
    );
  }

  async stop() {
    await this.group?.stop();
    this.group = null;
  }

  async control(path, body = {}) {
    const res = await fetch(`${agentUrl}/_test/${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
    if (!res.ok) throw new Error(`/_test/${path}: ${res.status} ${await res.text()}`);
  }

  /** Sets what /health answers: ok, starting, down, slow or flapping. */
  health(mode) {
    return this.control('health', { mode });
  }

  /** The requests the agent received (test controls excluded), oldest first. */
  async requests() {
    const res = await fetch(`${agentUrl}/_test/requests`);
    return res.json();
  }

  /** The requests whose path (the target without its query) is `path`, oldest first. */
  async requestsTo(path) {
    return (await this.requests()).filter((r) => r.target.split('?')[0] === path);
  }

  /**
   * Queues an answer for one route: {method, path, status, json | text, delay_ms, drop,
   * times}; a path with a query matches only that query.
   */
  route(answer) {
    return this.control('route', answer);
  }

  /** Forgets every scripted answer still queued. */
  clearRoutes() {
    return this.control('route/clear', {});
  }

  /** Sends one agent event on every open event stream. */
  emit(type, payload = {}) {
    return this.control('emit', { type, payload });
  }

  /** The agent's own view: {event_streams}. */
  async state() {
    const res = await fetch(`${agentUrl}/_test/state`);
    return res.json();
  }

  /** The agent's Unix socket, as the shell reaches it. */
  get socketPath() {
    return join(this.home.runtime, 'tarni', 'tarni.sock');
  }

  async cleanup() {
    await this.stop();
    this.home.cleanup();
  }
}

/** A headless Chromium. Never downloaded: the system's own binary. No name resolves but loopback. */
export function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath,
    args: ['--no-sandbox', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
}

const LOOPBACK = new Set(['127.0.0.1', 'localhost', '[::1]']);

/** Aborts every request of `context` that is not to a loopback address. */
export async function loopbackOnly(context) {
  await context.route(
    (url) => !['data:', 'blob:'].includes(url.protocol) && !LOOPBACK.has(url.hostname),
    (route) => route.abort('blockedbyclient'),
  );
}

/**
 * Lets the start-up intro run to its end on the paused clock: waits for the notifications
 * answer (an empty list unless the test scripted one), then runs the clock until the intro
 * layer is gone. Resolves with the ms the clock ran.
 */
export async function passIntro(page) {
  await until(
    page,
    () =>
      document.querySelector('[data-testid="intro-layer"]') === null ||
      document.querySelector('[data-testid="startup-toasts"]')?.dataset.answered === 'true',
    null,
    "the answer to the intro's notifications request",
  );
  let ran = 0;
  // The intro ends 2400 ms after an empty answer; each step fires the timers due in it.
  while (
    await page.evaluate(() => document.querySelector('[data-testid="intro-layer"]') !== null)
  ) {
    if (ran >= 10_000) throw new Error('the intro did not end within 10 s of the page clock');
    await page.clock.runFor(200);
    ran += 200;
  }
  return ran;
}

/**
 * The desktop of the test build in a fresh context, its clock paused (`runClock` moves it):
 * opened at `site` with `query` (an object or text), waits for the desktop to show and, unless
 * `intro` is "keep", for the start-up intro to end (`passIntro`).
 */
export async function openDesktop(
  browser,
  site,
  { query = '', viewport = { width: 1280, height: 800 }, intro = 'pass' } = {},
) {
  const context = await browser.newContext({ viewport });
  await loopbackOnly(context);
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.consoleLines.push(`pageerror: ${e.message}`));
  const start = Date.now();
  await page.clock.install({ time: start });
  await page.clock.pauseAt(start + 1_000);
  const search = typeof query === 'string' ? query : new URLSearchParams(query).toString();
  await page.goto(search ? `${site.url}/?${search.replace(/^\?/, '')}` : site.url);
  await until(
    page,
    () => document.querySelector('[data-testid="desktop"]') !== null,
    null,
    'desktop',
  );
  if (intro !== 'keep') await passIntro(page);
  return page;
}

/**
 * What every Chromium suite starts: the built interface, a static site serving it, the
 * stand-in agent (named `name`), and Chromium. `prepare(agent)` fills the stand-in before any
 * page loads; `desktop` (openDesktop's options, or true) opens the desktop as `page`, and
 * `eventStream` then waits for its agent event stream. `cleanup` undoes what started, also
 * when the start failed half way (the error is thrown after it).
 */
export async function startChromiumSuite(name, { prepare, desktop, eventStream = false } = {}) {
  const suite = {
    dist: null,
    site: null,
    agent: null,
    browser: null,
    page: null,
    async cleanup() {
      await suite.browser?.close();
      await suite.agent?.cleanup();
      await suite.site?.close();
      suite.dist?.cleanup();
    },
  };
  try {
    suite.dist = frontendDist();
    suite.site = await serveStatic(suite.dist.dir);
    suite.agent = new StandInAgent(name);
    await suite.agent.start();
    await prepare?.(suite.agent);
    suite.browser = await launchChromium();
    if (desktop) {
      suite.page = await openDesktop(suite.browser, suite.site, desktop === true ? {} : desktop);
      if (eventStream) {
        await waitFor(async () => (await suite.agent.state()).event_streams === 1, {
          what: "the page's event stream",
        });
      }
    }
  } catch (error) {
    await suite.cleanup();
    throw error;
  }
  return suite;
}

/** Moves the page's paused clock by `ms`, firing its timers, then lets their requests settle. */
export async function runClock(page, ms, settleMs = 200) {
  await page.clock.runFor(ms);
  await settle(settleMs);
}

/**
 * The loopback stand-in for every outside service (the test build's service hosts point at
 * 127.0.0.1:8001), with CORS open; every request is kept in `requests`. `answer(path, json,
 * status)` sets what a path answers from then on, in place of the built-in answer.
 */
export async function startServiceStub(port = 8001) {
  const requests = [];
  const scripted = new Map();
  const server = createServer((req, res) => {
    requests.push({ method: req.method, url: req.url });
    const headers = {
      'Access-Control-Allow-Origin': '*',
      'Access-Control-Allow-Headers': '*',
      'Content-Type': 'application/json',
    };
    if (req.method === 'OPTIONS') {
      res.writeHead(204, headers).end();
      return;
    }
    const path = new URL(req.url ?? '/', 'http://x').pathname;
    const answers = {
      '/geo/json': { status: 'success', city: 'Testville', lat: 51.5, lon: -0.12 },
      '/geo/json/': { status: 'success', city: 'Testville', lat: 51.5, lon: -0.12 },
      '/geocoder/search': [],
    };
    const given = scripted.get(path);
    if (given) {
      res.writeHead(given.status, headers).end(JSON.stringify(given.json));
      return;
    }
    res.writeHead(200, headers).end(JSON.stringify(answers[path] ?? {}));
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', ok);
  });
  return {
    requests,
    answer: (path, json, status = 200) => scripted.set(path, { json, status }),
    close: () => new Promise((ok) => server.close(ok)),
  };
}

/**
 * A new page whose timers run only when the test says (`page.clock.runFor`), opened at `url`.
 * Network traffic runs in real time; the console is kept in `page.consoleLines`.
 */
export async function openPausedPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.consoleLines.push(`pageerror: ${e.message}`));
  const start = Date.now();
  await page.clock.install({ time: start });
  await page.clock.pauseAt(start + 1_000);
  await page.goto(url);
  return page;
}

/**
 * Polls the page in real time (the page's own timers are paused) until `fn` returns a
 * truthy value.
 */
export async function until(page, fn, arg, what, timeout = 10_000) {
  return waitFor(() => page.evaluate(fn, arg), { timeout, interval: 50, what });
}

/** Lets in-flight requests settle: real time passes while the page's clock stands still. */
export const settle = (ms = 400) => sleep(ms);

/**
 * The chat view's text on `page`, and a wait for it to hold `text` that says on failure what
 * the view showed and what the page logged.
 */
export function chatViewText(page) {
  const chatText = () =>
    page.evaluate(() => document.querySelector('[data-chat-view]')?.textContent ?? '');
  const untilChatHas = (text) =>
    until(
      page,
      (t) => (document.querySelector('[data-chat-view]')?.textContent ?? '').includes(t),
      text,
      `chat text "${text}"`,
    ).catch(async (e) => {
      throw new Error(`${e.message}; now "${await chatText()}"; ${page.consoleLines.join('\n')}`);
    });
  return { chatText, untilChatHas };
}
