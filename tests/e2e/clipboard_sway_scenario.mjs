// Runs inside scripts/with-sway as the test user, for clipboard.test.mjs: drives the real shell
// on the headless sway through WebKitWebDriver and checks the clipboard plugin against the
// compositor's real clipboard with wl-copy and wl-paste. Prints one JSON report on stdout.
//   node clipboard_sway_scenario.mjs WEBDRIVER_MODULE HARNESS_MODULE
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:net';
import { pathToFileURL } from 'node:url';

const { Session } = await import(pathToFileURL(process.argv[2]).href);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const report = { errors: [], steps: {} };
let driverProcess = null;
let session = null;
let log = '';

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

async function until(probe, what, timeout = 20_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe().catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const wl = (tool, args, input) =>
  spawnSync(tool, args, { input, encoding: 'utf8', timeout: 10_000, env: process.env });

try {
  const port = await freePort();
  driverProcess = spawn(
    'dbus-run-session',
    ['--', 'WebKitWebDriver', `--port=${port}`, '--host=127.0.0.1'],
    {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: process.env,
    },
  );
  driverProcess.stdout.on('data', (d) => (log += d));
  driverProcess.stderr.on('data', (d) => (log += d));
  const base = `http://127.0.0.1:${port}`;
  const driver = {
    async request(method, path, body) {
      const res = await fetch(`${base}${path}`, {
        method,
        headers: body === undefined ? {} : { 'content-type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(60_000),
      });
      const parsed = JSON.parse(await res.text());
      if (!res.ok) throw new Error(`${method} ${path}: ${JSON.stringify(parsed.value)}`);
      return parsed.value;
    },
  };
  await until(() => driver.request('GET', '/status').then((s) => s.ready), 'the driver');
  const created = await driver.request('POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary: process.env.SHELL_BIN, args: ['--automation'] },
      },
    },
  });
  session = new Session(driver, created.sessionId, created.capabilities);
  await session.request('POST', '/timeouts', { script: 30_000, pageLoad: 30_000, implicit: 0 });
  await until(() => session.exec(() => typeof window.__DEVODIZ__ === 'object'), 'the bridge');
  const invoke = (cmd, args) =>
    session.exec(
      (c, a) =>
        window.__DEVODIZ__.invoke(c, a).then(
          (value) => ({ value }),
          (error) => ({ error }),
        ),
      cmd,
      args,
    );

  // The compositor takes a selection only from a client that has had an input event (its
  // serial proves the user acted); headless sway has no input devices, so a virtual keyboard
  // presses a key on the focused shell first, as a user would before copying.
  report.steps.keyStatus = wl('wtype', ['-k', 'Shift_L']).status;
  await sleep(200);
  report.steps.write = await invoke('plugin:clipboard-manager|write_text', {
    text: 'from the shell ✓',
  });
  await sleep(300);
  report.steps.pasted = wl('wl-paste', ['--no-newline']).stdout;

  const copy = spawnSync('sh', ['-c', 'printf %s "from wl-copy ✓" | wl-copy'], {
    timeout: 10_000,
    env: process.env,
  });
  report.steps.copyStatus = copy.status;
  // The offer reaches the focused client; give the compositor a moment to send it.
  report.steps.read = await until(
    async () => {
      const r = await invoke('plugin:clipboard-manager|read_text', {});
      return r.value === 'from wl-copy ✓' ? r : null;
    },
    'the copied text in the shell',
    10_000,
  ).catch(async (e) => {
    report.errors.push(String(e));
    return invoke('plugin:clipboard-manager|read_text', {});
  });
  wl('wl-copy', ['--clear']);
  report.steps.empty = await invoke('plugin:clipboard-manager|read_text', {});
  report.steps.image = await invoke('plugin:clipboard-manager|read_image', {});
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  await session?.request('DELETE', '').catch(() => {});
  driverProcess?.kill('SIGTERM');
  await sleep(500);
  report.log = log.slice(-4000);
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
