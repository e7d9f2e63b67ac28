// Runs inside scripts/with-sway as the test user, for mcp_shell.test.mjs: the stand-in agent on
// its socket with the connector fixture, whose sign-in page is the red browser fixture on a
// loopback port, then the real shell on the headless sway. Connects as a person would and
// probes the sign-in modal's body with grim. Prints one JSON report.
//   node mcp_sway_scenario.mjs WEBDRIVER SWAY_SHELL PNG MCP_FIXTURE RED_FIXTURE
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, readFileSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const load = (index) => import(pathToFileURL(process.argv[index]).href);
const { Session } = await load(2);
const { startShellSession, until } = await load(3);
const { decodePng } = await load(4);
const { mcpCatalog } = await load(5);
const redPage = readFileSync(process.argv[6]);
const out = process.env.ARTIFACTS_DIR;

// The sign-in page is drawn within this once the view is asked for; a hidden or shown view
// changes on screen within SCREEN_MS; the tab and its catalog show within TAB_MS.
const PAGE_MS = 15_000;
const SCREEN_MS = 6_000;
const TAB_MS = 20_000;

const report = { errors: [], steps: {} };
let shell = null;
let agent = null;
let agentLog = '';

const server = createServer((req, res) => {
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(redPage);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const SIGN_IN = `http://127.0.0.1:${server.address().port}/sign-in`;

const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
function overSocket(method, path, body) {
  return new Promise((resolve, reject) => {
    const req = request({ socketPath, method, path, headers: { Host: 'localhost' } }, (res) => {
      let text = '';
      res.on('data', (d) => (text += d));
      res.on('end', () => resolve(text));
    });
    req.on('error', reject);
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}
const control = (path, body) => overSocket('POST', `/_test/${path}`, body);
const uiCommand = (surface, action, params = {}) =>
  control('emit', { type: 'UI_COMMAND', payload: { surface, action, params } });
const cancels = async () =>
  JSON.parse(await overSocket('GET', '/_test/requests'))
    .filter((r) => r.target === '/api/mcp/oauth/cancel')
    .map((r) => JSON.parse(r.body).server);

const RED = [255, 0, 0];

/** A grim shot of the output: the share of `rect` (sampled on a grid) drawn in `colour`. */
function shareOf(rect, colour, file = 'mcp-probe.png') {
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

let exec;
let bodyRect = null;
/**
 * Waits until the modal's body shows the sign-in page (most of it), or none of it. A wait that
 * runs out keeps its last shot as mcp-probe-timed-out.png (the later steps take new ones) and
 * names the share it saw.
 */
const signInShown = async (shown, what, timeout = SCREEN_MS) => {
  let share = null;
  try {
    return await until(
      async () => {
        share = shareOf(bodyRect, RED);
        return shown ? share > 0.6 : share === 0;
      },
      what,
      timeout,
    );
  } catch (e) {
    if (existsSync(join(out, 'mcp-probe.png'))) {
      copyFileSync(join(out, 'mcp-probe.png'), join(out, 'mcp-probe-timed-out.png'));
    }
    throw new Error(`${e.message} (red share ${share} of ${JSON.stringify(bodyRect)})`);
  }
};
const modalOpen = () =>
  exec(() => document.querySelector('[data-testid="oauth-sign-in"]') !== null);
const cardText = (id) =>
  exec((i) => document.querySelector(`[data-connector="${i}"]`)?.textContent ?? '', id);
const clickCss = async (css) => shell.session.click(await shell.session.find(css));

async function openDirectory() {
  await uiCommand('agentsDashboard', 'open', { tab: 'mcp servers' });
  await until(
    () => exec(() => document.querySelectorAll('[data-connector]').length >= 5),
    'the directory with its catalog',
    TAB_MS,
  );
}

/** Connects `id` from its card and waits for its sign-in page inside the modal. */
async function signIn(id) {
  await clickCss(`[data-connector="${id}"] button[title="Connect"]`);
  await until(modalOpen, 'the sign-in modal', SCREEN_MS);
  bodyRect = await exec(() => {
    const box = document.querySelector('[data-testid="oauth-body"]').getBoundingClientRect();
    return { x: box.left, y: box.top, width: box.width, height: box.height };
  });
  await signInShown(true, `the sign-in page of ${id} in the modal's body`, PAGE_MS);
}

async function step(name, fn) {
  try {
    report.steps[name] = await fn();
  } catch (e) {
    report.errors.push(`${name}: ${String(e?.stack ?? e)}`);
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
  const servers = mcpCatalog(SIGN_IN);
  servers.push({ ...servers.at(-1), id: 'beta', name: 'beta' });
  await control('mcp/catalog', { servers });

  shell = await startShellSession(Session);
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
  await openDirectory();

  await step('shown', async () => {
    await signIn('acme');
    spawnSync('grim', ['-o', 'HEADLESS-1', join(out, 'mcp-sign-in.png')], { timeout: 20_000 });
    const title = await exec(
      () => document.querySelector('[data-testid="oauth-sign-in"] h3').textContent,
    );
    return { title, card: (await cardText('acme')).includes('Signing in…') };
  });

  await step('covered', async () => {
    await uiCommand('appLauncher', 'open');
    await until(
      () => exec(() => !!document.querySelector('[data-testid="app-launcher"]')),
      'the launcher',
      SCREEN_MS,
    );
    await signInShown(false, 'no sign-in page over the launcher');
    await uiCommand('appLauncher', 'close');
    await signInShown(true, 'the sign-in page back after the launcher closed');
    return true;
  });

  await step('otherFailed', async () => {
    await control('mcp/outcome', { server: 'github', connected: false });
    await until(
      async () => (await cardText('github')).includes('Failed'),
      'github reading Failed',
      SCREEN_MS,
    );
    return { open: await modalOpen(), share: shareOf(bodyRect, RED) };
  });

  await step('connected', async () => {
    await control('mcp/outcome', { server: 'acme', connected: true });
    await until(async () => !(await modalOpen()), 'the modal closed', SCREEN_MS);
    await signInShown(false, 'no sign-in page left on screen');
    await until(
      async () => (await cardText('acme')).includes('Connected'),
      'acme reading Connected',
      SCREEN_MS,
    );
    return { cancels: await cancels() };
  });

  await step('cancelled', async () => {
    await signIn('beta');
    await clickCss('button[title="Cancel"]');
    await until(async () => !(await modalOpen()), 'the modal closed by Cancel', SCREEN_MS);
    await signInShown(false, 'no sign-in page after Cancel');
    return {
      cancels: await until(
        async () => {
          const c = await cancels();
          return c.length === 1 && c;
        },
        'the cancel',
        SCREEN_MS,
      ),
    };
  });

  await step('tabSwitched', async () => {
    // Back on the tab, the status map starts empty, so the entry connects again.
    await uiCommand('agentsDashboard', 'open', { tab: 'settings' });
    await until(
      () => exec(() => document.querySelector('[data-connector]') === null),
      'the directory gone for the Settings tab',
      TAB_MS,
    );
    await openDirectory();
    await signIn('beta');
    await uiCommand('agentsDashboard', 'open', { tab: 'settings' });
    await signInShown(false, 'no sign-in page after switching the tab');
    return {
      cancels: await until(
        async () => {
          const c = await cancels();
          return c.length === 2 && c;
        },
        'the cancel',
        SCREEN_MS,
      ),
    };
  });

  await step('dashboardClosed', async () => {
    await openDirectory();
    await signIn('beta');
    await uiCommand('agentsDashboard', 'close');
    await signInShown(false, 'no sign-in page after closing the dashboard');
    return {
      cancels: await until(
        async () => {
          const c = await cancels();
          return c.length === 3 && c;
        },
        'the cancel',
        SCREEN_MS,
      ),
    };
  });
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  await shell?.stop();
  agent?.kill('SIGTERM');
  server.close();
  report.log = `${(shell?.log() ?? '').slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`;
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
