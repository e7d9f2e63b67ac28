// Runs inside scripts/with-sway as the test user, for browser_app_shell.test.mjs: the stand-in
// agent on its socket, the browser fixtures on a loopback port that also stands in for the
// search service (its root is the home page), then the real shell on the headless sway. Drives
// the browser app as a person would and probes the screen with grim. Prints one JSON report.
//   node browser_app_sway_scenario.mjs WEBDRIVER SWAY_SHELL PNG BROWSER_FIXTURES FIXTURE_FILES…
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const load = (index) => import(pathToFileURL(process.argv[index]).href);
const { Session } = await load(2);
const { startShellSession, until, sleep } = await load(3);
const { decodePng } = await load(4);
const { serveBrowserFixtures, agentRequest } = await load(5);
const out = process.env.ARTIFACTS_DIR;

// A page the view loads is drawn within this. The address poll runs every 5 s: on a loaded
// machine the followed page may load just after one round, so three rounds are given.
const PAGE_MS = 15_000;
const POLL_MS = 20_000;
// A view hidden or shown again is on screen within this.
const SCREEN_MS = 6_000;

const report = { errors: [], steps: {} };
let shell = null;
let agent = null;
let agentLog = '';

const fixtures = await serveBrowserFixtures(process.argv.slice(6));
const { origin, requests } = fixtures;
const HOME = `${origin}/search/`;

const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
const control = (path, body) => agentRequest(socketPath, 'POST', `/_test/${path}`, body);
const uiCommand = (surface, action, params = {}) =>
  control('emit', { type: 'UI_COMMAND', payload: { surface, action, params } });

const swaymsg = (...args) => {
  const r = spawnSync('swaymsg', args, { encoding: 'utf8', timeout: 10_000 });
  if (r.status !== 0) throw new Error(`swaymsg ${args.join(' ')}: ${r.stdout}${r.stderr}`);
  return r.stdout;
};

// The fixtures' colours, as grim sees them.
const GREEN = [0, 192, 0];
const RED = [255, 0, 0];
const BLUE = [0, 0, 255];

/** A grim shot of the output: the share of `rect` (sampled on a grid) drawn in `colour`. */
function shareOf(rect, colour, file = 'browser-probe.png') {
  const r = spawnSync('grim', ['-o', 'HEADLESS-1', join(out, file)], { timeout: 20_000 });
  if (r.status !== 0) throw new Error(`grim failed: ${r.stderr}`);
  const png = decodePng(readFileSync(join(out, file)));
  let hits = 0;
  let samples = 0;
  for (let gy = 1; gy < 10; gy++) {
    for (let gx = 1; gx < 10; gx++) {
      const x = Math.floor(rect.x + (rect.width * gx) / 10);
      const y = Math.floor(rect.y + (rect.height * gy) / 10);
      const i = (y * png.width + x) * png.channels;
      samples++;
      if (colour.every((c, k) => Math.abs(png.pixels[i + k] - c) <= 8)) hits++;
    }
  }
  return hits / samples;
}

/** Waits until the page area shows `colour` (most of it), or none of it when `shown` is false. */
async function pageShows(colour, shown, what, timeout = SCREEN_MS, where = null) {
  const rect = where ?? (await pageRect());
  return until(
    async () => {
      const share = shareOf(rect, colour);
      return shown ? share > 0.6 : share === 0;
    },
    what,
    timeout,
  );
}

let exec;
const pageRect = () =>
  exec(() => {
    const box = document.querySelector('[data-testid="browser-page-area"]').getBoundingClientRect();
    return { x: box.left, y: box.top, width: box.width, height: box.height };
  });
const browserState = () =>
  exec(() => {
    const app = document.querySelector('[data-testid="browser-app"]');
    if (!app) return null;
    return {
      address: app.querySelector('[data-testid="browser-address"]').value,
      tabs: [...app.querySelectorAll('[role="tab"]')].map((t) => ({
        caption: t.textContent,
        active: t.getAttribute('aria-selected') === 'true',
        label: t.dataset.tabLabel,
      })),
      starting: app.textContent.includes('Starting browser…'),
    };
  });
const clickCss = async (css) => shell.session.click(await shell.session.find(css));
/** Replaces an element's text key by key, as a person selecting all and typing does. */
const typeInto = async (css, text) => {
  const id = await shell.session.find(css);
  await shell.session.click(id);
  await shell.session.chord('\uE009', 'a');
  await shell.session.request('POST', `/element/${id}/value`, { text });
};
const ENTER = '\uE007';

async function step(name, fn) {
  try {
    report.steps[name] = await fn();
  } catch (e) {
    // What the app showed then, to tell a slow page from a refused one.
    const seen = await exec(() => ({
      address: document.querySelector('[data-testid="browser-address"]')?.value,
      conversation: document.querySelector('[data-testid="browser-conversation"]')?.textContent,
    })).catch(() => null);
    report.errors.push(`${name}: ${String(e?.stack ?? e)} ${JSON.stringify(seen)}`);
  }
}

try {
  agent = spawn(process.env.AGENT_BIN, ['--test'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: process.env,
  });
  agent.stdout.on('data', (d) => (agentLog += d));
  agent.stderr.on('data', (d) => (agentLog += d));
  await until(async () => existsSync(socketPath), "the agent's socket", 10_000);

  shell = await startShellSession(Session, {
    env: { DEVODIZ_TEST_SERVICES: `127.0.0.1:${fixtures.port}` },
  });
  exec = (fn, ...args) => shell.session.exec(fn, ...args);
  await until(
    () =>
      exec(
        () =>
          document.querySelector('[data-testid="intro-layer"]') === null &&
          document.querySelector('[data-testid="desktop"]') !== null,
      ),
    'the desktop after its intro',
    30_000,
  );

  await step('opened', async () => {
    await shell.session.chord('\uE009', '\uE008', 'B');
    const state = await until(
      async () => {
        const s = await browserState();
        return s && s.tabs.length === 1 && !s.starting && s;
      },
      'the browser with its first tab ready',
      PAGE_MS,
    );
    await pageShows(GREEN, true, 'the home fixture on screen', PAGE_MS);
    return { address: state.address, home: state.address === HOME };
  });

  await step('followedLink', async () => {
    // The page follows its own link (the page script clicks it, as for the assistant): no host
    // navigation, so only the address poll can learn of it.
    const label = (await browserState()).tabs[0].label;
    const clicked = await shell.invoke('browser_action', {
      label,
      action: { tool: 'click', label: 'links' },
    });
    if (clicked.error) throw new Error(`the click failed: ${clicked.error}`);
    const state = await until(
      async () => {
        const s = await browserState();
        return s?.address.endsWith('/browser/links.html') && s;
      },
      'the followed link in the address bar',
      POLL_MS,
    );
    return { address: state.address, caption: state.tabs[0].caption };
  });

  await step('typed', async () => {
    await typeInto('[data-testid="browser-address"]', `${origin}/browser/red.html${ENTER}`);
    await pageShows(RED, true, 'the red fixture on screen', PAGE_MS);
    const state = await until(
      async () => {
        const s = await browserState();
        return s?.tabs[0].caption === 'red' && s;
      },
      'the tab taking the page title',
      POLL_MS,
    );
    return { caption: state.tabs[0].caption, address: state.address };
  });

  await step('closedBefore', async () => {
    await clickCss('button[title="New tab"]');
    await until(
      async () => {
        const s = await browserState();
        return s?.tabs.length === 2 && s.tabs[1].active && !s.starting;
      },
      'a second tab ready',
      PAGE_MS,
    );
    await pageShows(GREEN, true, 'the home page in the new tab', PAGE_MS);
    await clickCss('[role="tab"]:first-child button[title="Close tab"]');
    const state = await until(
      async () => {
        const s = await browserState();
        return s?.tabs.length === 1 && s;
      },
      'one tab left',
      SCREEN_MS,
    );
    await pageShows(GREEN, true, 'the same home page after closing the tab before it');
    return { tabs: state.tabs.length, active: state.tabs[0].active, address: state.address };
  });

  await step('hidden', async () => {
    const seen = {};
    const covers = [
      ['revedEvev', () => uiCommand('revedEvev', 'open'), () => uiCommand('revedEvev', 'close')],
      [
        'appLauncher',
        () => uiCommand('appLauncher', 'open'),
        () => uiCommand('appLauncher', 'close'),
      ],
      [
        'controlCenter',
        () => uiCommand('controlCenter', 'open'),
        () => uiCommand('controlCenter', 'close'),
      ],
      ['agentMap', () => uiCommand('agentMap', 'open'), () => uiCommand('agentMap', 'close')],
      [
        'history',
        () => clickCss('button[title="History"]'),
        () => clickCss('button[title="Back to page"]'),
      ],
    ];
    for (const [name, open, close] of covers) {
      await open();
      const hid = await pageShows(GREEN, false, `the page hidden under ${name}`).catch(() => false);
      await close();
      const back = await pageShows(GREEN, true, `the page back after ${name}`).catch(() => false);
      seen[name] = { hid: Boolean(hid), back: Boolean(back) };
    }
    return seen;
  });

  await step('zoom', async () => {
    await typeInto('[data-testid="browser-address"]', `${origin}/browser/width.html${ENTER}`);
    await pageShows(BLUE, true, 'the width fixture', PAGE_MS);
    const label = (await browserState()).tabs[0].label;
    const width = async () => {
      const answer = await shell.invoke('browser_read', { label });
      const text = JSON.parse(answer.value ?? '{}').text ?? '';
      return Number(/innerWidth=(\d+)/.exec(text)?.[1] ?? NaN);
    };
    const before = await until(width, 'the page width', SCREEN_MS);
    await clickCss('button[title="More options"]');
    await clickCss('button[title="Zoom in"]');
    await clickCss('button[title="Zoom in"]');
    const shown = await exec(
      () => document.querySelector('[data-testid="browser-zoom"]').textContent,
    );
    const after = await until(
      async () => {
        const w = await width();
        return w !== before && w;
      },
      'the page width after zooming',
      SCREEN_MS,
    );
    return { before, after, shown };
  });

  await step('screenshots', async () => {
    spawnSync('grim', ['-o', 'HEADLESS-1', join(out, 'browser-app.png')], { timeout: 20_000 });
    swaymsg('output', 'HEADLESS-1', 'resolution', '1920x1080');
    await until(async () => (await pageRect()).width > 1400, 'the wider page area', SCREEN_MS);
    // The view follows the page area: it fills it again at the new size.
    await pageShows(BLUE, true, 'the page filling the wider area', SCREEN_MS);
    spawnSync('grim', ['-o', 'HEADLESS-1', join(out, 'browser-app-1920x1080.png')], {
      timeout: 20_000,
    });
    swaymsg('output', 'HEADLESS-1', 'resolution', '1280x800');
    return true;
  });

  await step('closedLast', async () => {
    const rect = await pageRect();
    await clickCss('[role="tab"] button[title="Close tab"]');
    await until(async () => (await browserState()) === null, 'the app closed', SCREEN_MS);
    const gone = await pageShows(BLUE, false, 'no page left on screen', SCREEN_MS, rect).catch(
      () => false,
    );
    return { closed: true, pageGone: Boolean(gone) };
  });
  report.steps.requests = requests;
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  await shell?.stop();
  agent?.kill('SIGTERM');
  await fixtures.close();
  report.log = `${(shell?.log() ?? '').slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`;
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
