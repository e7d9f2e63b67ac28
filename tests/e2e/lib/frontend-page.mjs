// Helpers of the Chromium suites: the interface as a plain web page (the test build, served
// from a local static server), the stand-in agent and the service stub each on a free loopback
// port of their own (named to the page in its URL), and a Chromium page whose clock the test
// drives. Suites running side by side share no port.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { crc32, deflateSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { GiveUp, TempHome, repoRoot, shellBin, sleep, startGroup, waitFor } from './harness.mjs';

export const agentBin = resolve(process.env.AGENT_BIN ?? join(shellBin, '..', 'devodiz-agent'));
/**
 * The address of this suite's stand-in agent ("127.0.0.1:PORT") and its URL, set when it
 * starts (a suite runs one stand-in at a time).
 */
export let agentAddress = '';
export let agentUrl = '';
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
  // The test build: probes on, outside services on the loopback stub, and, in a plain browser,
  // the agent's events read over HTTP, since there is no shell to carry them.
  const result = spawnSync(
    vite,
    ['build', '--mode', 'e2e', '--outDir', outDir, '--emptyOutDir', '--logLevel', 'warn'],
    { cwd: join(repoRoot, 'frontend'), encoding: 'utf8', timeout: 180_000 },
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
 * The stand-in agent with its test controls on a free loopback port (`address`, `url`), in a
 * private runtime directory. `start` may be called again after `stop` (the same port, a fresh
 * request log).
 */
export class StandInAgent {
  constructor(name) {
    this.home = new TempHome(name);
    this.group = null;
    this.address = '';
  }

  get url() {
    return `http://${this.address}`;
  }

  async start() {
    if (!existsSync(agentBin)) {
      throw new Error(`no stand-in agent at ${agentBin}: build the devodiz-agent target`);
    }
    // Port 0 at first: the agent binds a free port itself and says which, so no other suite
    // can take it between a look-up and the bind.
    const asked = this.address || '127.0.0.1:0';
    const group = startGroup(agentBin, ['--tcp', asked, '--test'], {
      env: this.home.env({ DEVODIZ_AGENT_STATE: join(this.home.dir, 'agent-state.json') }),
      name: 'devodiz-agent',
    });
    this.group = group;
    const serving = await waitFor(
      () => {
        if (!group.running) throw new GiveUp(`the agent ended\n${group.log()}`);
        return /serving on http:\/\/(127\.0\.0\.1:\d+)/.exec(group.out.stdout);
      },
      { timeout: 10_000, what: `the agent on ${asked}` },
    );
    this.address = serving[1];
    agentAddress = this.address;
    agentUrl = this.url;
  }

  async stop() {
    await this.group?.stop();
    this.group = null;
  }

  async control(path, body = {}) {
    const res = await fetch(`${this.url}/_test/${path}`, {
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
    const res = await fetch(`${this.url}/_test/requests`);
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
    const res = await fetch(`${this.url}/_test/state`);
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

/**
 * A headless Chromium. Never downloaded: the system's own binary. No name resolves but loopback.
 * `webgl` gives its pages WebGL drawn in software (headless Chromium has no GPU).
 */
export function launchChromium({ webgl = false } = {}) {
  return chromium.launch({
    executablePath: chromiumPath,
    args: [
      '--no-sandbox',
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
      ...(webgl
        ? ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist']
        : []),
    ],
  });
}

const LOOPBACK = new Set(['127.0.0.1', 'localhost', '[::1]']);

// The suite's stand-ins, named to every page of its static site in the URL (`?agent=`,
// `?services=`), so that the test build reaches this suite's and no other's.
let pageAddresses = {};

/** `url` with the suite's stand-in addresses added to its query, unless it names them itself. */
export function withAddresses(url) {
  const parsed = new URL(url);
  if (!LOOPBACK.has(parsed.hostname)) return url;
  for (const [name, address] of Object.entries(pageAddresses)) {
    if (address && !parsed.searchParams.has(name)) parsed.searchParams.set(name, address);
  }
  return parsed.toString();
}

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
 * Gives a page that has not loaded yet a fake clock paused about a second from now. The fake
 * clock runs from its install until the pause, so on a loaded machine a pause at a fixed time
 * can already lie behind it ("Cannot fast-forward to the past"): it is asked again further on.
 */
export async function installPausedClock(page) {
  await page.clock.install({ time: Date.now() });
  for (const ahead of [1_000, 5_000, 30_000]) {
    try {
      await page.clock.pauseAt(Date.now() + ahead);
      return;
    } catch (e) {
      if (!/to the past/.test(String(e?.message))) throw e;
    }
  }
  throw new Error('the page clock could not be paused ahead of itself');
}

/**
 * The desktop of the test build in a fresh context, its clock paused (`runClock` moves it):
 * opened at `site` with `query` (an object or text), waits for the desktop to show and, unless
 * `intro` is "keep", for the start-up intro to end (`passIntro`). With `clock` "real" the page
 * keeps the real clock: for suites whose sandbox frames draw on real time. A fake clock reaches
 * every frame of the page, and even resumed it left one frame in three made on a loaded machine
 * without a first drawing.
 */
export async function openDesktop(
  browser,
  site,
  { query = '', viewport = { width: 1280, height: 800 }, intro = 'pass', clock = 'paused' } = {},
) {
  const context = await browser.newContext({ viewport });
  await loopbackOnly(context);
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.consoleLines.push(`pageerror: ${e.message}`));
  await context.addInitScript(countOpenFetches);
  if (clock !== 'real') await installPausedClock(page);
  const search = typeof query === 'string' ? query : new URLSearchParams(query).toString();
  await page.goto(withAddresses(search ? `${site.url}/?${search.replace(/^\?/, '')}` : site.url));
  await until(
    page,
    () => document.querySelector('[data-testid="desktop"]') !== null,
    null,
    'desktop',
  );
  if (intro !== 'keep' && clock === 'real') {
    await until(
      page,
      () => document.querySelector('[data-testid="intro-layer"]') === null,
      null,
      "the intro's end",
      30_000,
    );
  } else if (intro !== 'keep') {
    await passIntro(page);
  }
  return page;
}

/**
 * What every Chromium suite starts: the built interface, a static site serving it, the
 * stand-in agent (named `name`) and the service stub (`services`), and Chromium. `prepare(agent)` fills the stand-in before any
 * page loads; `desktop` (openDesktop's options, or true) opens the desktop as `page`, and
 * `eventStream` then waits for its agent event stream; `webgl` is launchChromium's. `cleanup` undoes what started, also
 * when the start failed half way (the error is thrown after it).
 */
export async function startChromiumSuite(
  name,
  { prepare, desktop, eventStream = false, webgl = false } = {},
) {
  const suite = {
    dist: null,
    site: null,
    agent: null,
    services: null,
    browser: null,
    page: null,
    async cleanup() {
      await suite.browser?.close();
      await suite.agent?.cleanup();
      await suite.services?.close();
      await suite.site?.close();
      suite.dist?.cleanup();
    },
  };
  try {
    suite.dist = frontendDist();
    suite.site = await serveStatic(suite.dist.dir);
    suite.agent = new StandInAgent(name);
    await suite.agent.start();
    suite.services = await startServiceStub();
    pageAddresses = { agent: suite.agent.address, services: suite.services.address };
    await prepare?.(suite.agent);
    suite.browser = await launchChromium({ webgl });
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

// The requests each page has open, so that moving its clock can wait for the ones its timers
// started: a fixed pause alone lost the race to a slow answer on a loaded machine, and the
// page's next timer then started late on its clock.
const openRequests = new WeakMap();

function openRequestsOf(page) {
  let open = openRequests.get(page);
  if (!open) {
    open = new Set();
    const done = (request) => open.delete(request);
    page.on('request', (request) => {
      // The event stream stays open for good; it is nobody's answer to wait for.
      if (!new URL(request.url()).pathname.endsWith('/api/events')) open.add(request);
    });
    page.on('requestfinished', done);
    page.on('requestfailed', done);
    openRequests.set(page, open);
  }
  return open;
}

/**
 * Counts, in the top page, the fetches and the reads of their bodies still open, each under its
 * fetch's number: `__fetchSeq()` is the last number given, `__fetchesOpenSince(n)` whether one
 * after `n` is still open. The page's code runs on in the same turn as the read that ends, so
 * once a check finds none open, what the page does with the answers (its next timer among it)
 * is done. Sandbox frames are left as they are: what reaches them is the test's subject.
 */
function countOpenFetches() {
  if (window.top !== window) return;
  let seq = 0;
  const open = new Map();
  const numberOf = new WeakMap();
  const track = (promise, n) => {
    const token = {};
    open.set(token, n);
    const done = () => open.delete(token);
    promise.then(done, done);
    return promise;
  };
  const realFetch = window.fetch;
  window.fetch = function fetch(...args) {
    const n = ++seq;
    const answer = realFetch.apply(this, args);
    answer.then(
      (response) => numberOf.set(response, n),
      () => undefined,
    );
    return track(answer, n);
  };
  for (const name of ['json', 'text', 'arrayBuffer', 'blob']) {
    const read = Response.prototype[name];
    Response.prototype[name] = function (...args) {
      return track(read.apply(this, args), numberOf.get(this) ?? seq);
    };
  }
  window.__fetchSeq = () => seq;
  window.__fetchesOpenSince = (n) => [...open.values()].some((at) => at > n);
}

/**
 * The longest `runClock` waits for the requests its timers started. Some tests hold an answer
 * back on purpose; past this one counts as held and the test goes on.
 */
const CLOCK_ANSWER_WAIT_MS = 5_000;

/**
 * Moves the page's paused clock by `ms`, firing its timers, then lets their requests settle:
 * it returns once `settleMs` of real time has passed with none of the requests started since
 * still open, nor a fetch of the page's or the read of its answer (or after the wait above).
 */
export async function runClock(page, ms, settleMs = 200) {
  const open = openRequestsOf(page);
  const before = new Set(open);
  const mark = await page.evaluate(() => window.__fetchSeq?.() ?? 0);
  await page.clock.runFor(ms);
  const deadline = Date.now() + CLOCK_ANSWER_WAIT_MS;
  const busy = async () =>
    [...open].some((request) => !before.has(request)) ||
    (await page.evaluate((n) => window.__fetchesOpenSince?.(n) ?? false, mark));
  for (;;) {
    await settle(settleMs);
    if (!(await busy())) return;
    while ((await busy()) && Date.now() < deadline) await sleep(20);
    if (Date.now() >= deadline) return;
  }
}

/** Where each outside service sits on the stub (as the test build maps `?services=`). */
export const SERVICE_PATHS = {
  weather: '/weather',
  geolocation: '/geo',
  geocoder: '/geocoder',
  mapEmbed: '/embed',
  tiles: '/tiles',
  glyphs: '/glyphs',
  router: '/router',
  search: '/search',
};

/** The stub's built-in JSON answers, by path. */
const SERVICE_ANSWERS = {
  '/geo/json': { status: 'success', city: 'Testville', lat: 51.5, lon: -0.12 },
  '/geo/json/': { status: 'success', city: 'Testville', lat: 51.5, lon: -0.12 },
};

// The maps services' places: a lookup by query text answers the one place it knows (jsonv2).
const MAP_PLACES = {
  Paris: { lon: '2.3522', lat: '48.8566', boundingbox: ['48.8156', '48.9022', '2.2241', '2.4699'] },
  Boston: {
    lon: '-71.0589',
    lat: '42.3601',
    boundingbox: ['42.2279', '42.3969', '-71.1912', '-70.8085'],
  },
  'New York': {
    lon: '-74.0060',
    lat: '40.7128',
    boundingbox: ['40.4774', '40.9176', '-74.2591', '-73.7004'],
  },
};

// A 256 × 256 tile of one light grey, made once: what a raster tile request answers.
let tilePng = null;
function stubTile() {
  if (tilePng) return tilePng;
  const size = 256;
  const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(size * 3, 0xdd)]);
  const raw = deflateSync(Buffer.concat(Array.from({ length: size }, () => row)));
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  tilePng = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', raw),
    chunk('IEND', Buffer.alloc(0)),
  ]);
  return tilePng;
}

/**
 * The maps services' default answers, or null for another request: a place by query, a
 * straight driving route between two points, a raster tile and an empty glyph range.
 */
function mapsAnswer(url) {
  if (url.pathname === '/geocoder/search') {
    const place = MAP_PLACES[url.searchParams.get('q') ?? ''];
    return { type: 'application/json', body: JSON.stringify(place ? [place] : []) };
  }
  const route = url.pathname.match(/^\/router\/route\/v1\/driving\/([^;]+);(.+)$/);
  if (route) {
    const coordinates = [route[1], route[2]].map((pair) => pair.split(',').map(Number));
    return {
      type: 'application/json',
      body: JSON.stringify({
        code: 'Ok',
        routes: [{ geometry: { type: 'LineString', coordinates } }],
      }),
    };
  }
  if (/^\/tiles\/\d+\/\d+\/\d+\.png$/.test(url.pathname))
    return { type: 'image/png', body: stubTile() };
  if (url.pathname.startsWith('/glyphs/') && url.pathname.endsWith('.pbf')) {
    return { type: 'application/x-protobuf', body: Buffer.alloc(0) };
  }
  return null;
}

// The search service's page is the browser's home page: a fixture of its own, green all over
// so that a probe of the screen can tell it from the desktop.
const HOME_FIXTURE = join(repoRoot, 'tests/e2e/fixtures/browser/home.html');

/** A service's fixture page: what a view that loads one of its pages shows by default. */
export function serviceFixturePage(service) {
  if (service === 'search') return readFileSync(HOME_FIXTURE, 'utf8');
  return `<!doctype html><html><head><meta charset="utf-8"><title>${service} (stub)</title></head><body><h1 data-service="${service}">${service} (stub)</h1></body></html>`;
}

// Whether a request asks for a page (a frame or a view navigating) rather than data.
const wantsPage = (req) => (req.headers.accept ?? '').includes('text/html');

/**
 * The loopback stand-in for every outside service, on a free port (`address`
 * "127.0.0.1:PORT", `url`), with CORS open; the page learns its address from `?services=`.
 * Every request is kept in `requests` ({method, url, headers}).
 *
 * `reply(key, answer)` sets what a request answers from then on: `key` is a path, or a path
 * with its query to match only that query (which wins over the bare path); `answer` holds
 * `status` (200), one body of `json`, `html`, `text` or `bytes` (a Buffer) with `contentType`
 * in place of the body's own, `delayMs` before answering, or `hangUp` to close the connection
 * with no answer. `answer(path, json, status)` is the JSON short form.
 *
 * Unscripted: the built-in JSON answers; a page request (Accept: text/html) under a service's
 * path gets that service's fixture page (`page(service, html)` replaces it); anything else {}.
 */
export async function startServiceStub(port = 0) {
  const requests = [];
  const scripted = new Map();
  const pages = new Map(
    Object.entries(SERVICE_PATHS).map(([service, path]) => [path, serviceFixturePage(service)]),
  );
  const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': '*' };
  const send = (res, status, type, body) =>
    res.writeHead(status, { ...cors, 'Content-Type': type }).end(body);
  const server = createServer(async (req, res) => {
    requests.push({ method: req.method, url: req.url, headers: req.headers });
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors).end();
      return;
    }
    const url = new URL(req.url ?? '/', 'http://x');
    const given = scripted.get(`${url.pathname}${url.search}`) ?? scripted.get(url.pathname);
    if (given) {
      if (given.delayMs) await sleep(given.delayMs);
      if (given.hangUp) {
        req.socket.destroy();
        return;
      }
      const status = given.status ?? 200;
      if (given.bytes !== undefined) {
        send(res, status, given.contentType ?? 'application/octet-stream', given.bytes);
      } else if (given.html !== undefined) {
        send(res, status, given.contentType ?? 'text/html; charset=utf-8', given.html);
      } else if (given.text !== undefined) {
        send(res, status, given.contentType ?? 'text/plain; charset=utf-8', given.text);
      } else {
        send(
          res,
          status,
          given.contentType ?? 'application/json',
          JSON.stringify(given.json ?? {}),
        );
      }
      return;
    }
    const service = `/${url.pathname.split('/')[1]}`;
    if (wantsPage(req) && pages.has(service)) {
      send(res, 200, 'text/html; charset=utf-8', pages.get(service));
      return;
    }
    const maps = mapsAnswer(url);
    if (maps) {
      send(res, 200, maps.type, maps.body);
      return;
    }
    send(res, 200, 'application/json', JSON.stringify(SERVICE_ANSWERS[url.pathname] ?? {}));
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', ok);
  });
  const address = `127.0.0.1:${server.address().port}`;
  return {
    requests,
    address,
    url: `http://${address}`,
    reply: (key, answer) => scripted.set(key, answer),
    answer: (path, json, status = 200) => scripted.set(path, { json, status }),
    page: (service, html) => pages.set(SERVICE_PATHS[service] ?? `/${service}`, html),
    close: () =>
      new Promise((ok) => {
        server.closeAllConnections();
        server.close(ok);
      }),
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
  await installPausedClock(page);
  await page.goto(withAddresses(url));
  return page;
}

/**
 * Polls the page in real time (the page's own timers are paused) until `fn` returns a
 * truthy value.
 */
export async function until(page, fn, arg, what, timeout = 10_000) {
  return waitFor(() => page.evaluate(fn, arg), { timeout, interval: 50, what });
}

/**
 * Waits until the widget frames are at rest: no transition inside them runs (they glide and
 * fade on the compositor's real time, whatever the page clock) and their boxes stay put over
 * three reads in a row, since a frame measured after its first paint may be placed again.
 * Reading the animations flushes style, so a transition a render has just asked for counts.
 */
export async function untilFramesAtRest(page, what = 'the widget frames at rest') {
  await page.evaluate(() => {
    delete window.__framesRest;
  });
  return until(
    page,
    () => {
      const frames = [...document.querySelectorAll('[data-testid="widget-frame"]')];
      const moving = document
        .getAnimations()
        .some(
          (a) =>
            a.playState === 'running' &&
            a.effect?.target?.closest?.('[data-testid="widget-frame"]'),
        );
      const boxes = JSON.stringify(
        frames.map((f) => {
          const box = f.getBoundingClientRect();
          return [box.left, box.top, box.width, box.height, f.style.opacity];
        }),
      );
      const rest = window.__framesRest ?? { boxes: '', reads: 0 };
      window.__framesRest =
        !moving && rest.boxes === boxes ? { boxes, reads: rest.reads + 1 } : { boxes, reads: 0 };
      return window.__framesRest.reads >= 2;
    },
    null,
    what,
  );
}

/** Waits until the widget frames' target opacities, in order and joined by commas, are `want`. */
export function untilFrameOpacities(page, want, what = `frame opacities ${want}`) {
  return until(
    page,
    (w) =>
      [...document.querySelectorAll('[data-testid="widget-frame"]')]
        .map((frame) => frame.style.opacity)
        .join() === w,
    want,
    what,
  );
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
