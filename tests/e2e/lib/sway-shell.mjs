// For scenarios that run inside scripts/with-sway as the test user: the real shell (SHELL_BIN)
// on the headless sway, started by WebKitWebDriver on a private session bus, with its bridge.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function freePort() {
  return new Promise((res, rej) => {
    const srv = createServer();
    srv.on('error', rej);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => res(port));
    });
  });
}

/**
 * The shortest wait `until` keeps, whatever it is given. On a loaded machine the shell, its
 * page and the display server answer in their own time: 2-8 s waits of the scenarios ran out
 * on CI while nothing was wrong, and a wait that runs out measures the machine, not the shell.
 */
const UNTIL_FLOOR_MS = 20_000;

/** Polls `probe` until it returns a truthy value (a throw counts as "not yet"). */
export async function until(probe, what, timeout = 20_000) {
  const deadline = Date.now() + Math.max(timeout, UNTIL_FLOOR_MS);
  for (;;) {
    const value = await probe().catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

/** How long a stopped driver group gets between SIGTERM and SIGKILL. */
const GROUP_STOP_GRACE_MS = 500;

/**
 * Starts the driver and a session of the shell; `Session` is webdriver.mjs's class (imported
 * by the scenario from its argument). The driver runs on a session bus of its own, in a process
 * group of its own: the bus, the driver and the accessibility bus it starts outlive
 * dbus-run-session unless the whole group is ended, which `stop` does (never throwing).
 * Options: `env` added to the driver's, `scriptTimeout` (ms) for scripts the session runs,
 * `onOutput(text)` sees the shell's output as it comes. Resolves once the page and its bridge
 * are up with {session, invoke, log(), stop()}.
 */
export async function startShellSession(
  Session,
  { env = {}, scriptTimeout = 30_000, onOutput } = {},
) {
  let log = '';
  const port = await freePort();
  const driverProcess = spawn(
    'dbus-run-session',
    ['--', 'WebKitWebDriver', `--port=${port}`, '--host=127.0.0.1'],
    { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, ...env }, detached: true },
  );
  const keep = (d) => {
    log += d;
    onOutput?.(d);
  };
  driverProcess.stdout.on('data', keep);
  driverProcess.stderr.on('data', keep);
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
  let session = null;
  const endGroup = (signal) => {
    try {
      process.kill(-driverProcess.pid, signal);
    } catch {
      /* the group is gone */
    }
  };
  const stop = async () => {
    await session?.request('DELETE', '').catch(() => {});
    endGroup('SIGTERM');
    await sleep(GROUP_STOP_GRACE_MS);
    endGroup('SIGKILL');
  };
  try {
    await until(() => driver.request('GET', '/status').then((s) => s.ready), 'the driver');
    const created = await driver.request('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: process.env.SHELL_BIN, args: ['--automation'] },
        },
      },
    });
    session = new Session(driver, created.sessionId, created.capabilities);
    await session.request('POST', '/timeouts', {
      script: scriptTimeout,
      pageLoad: 30_000,
      implicit: 0,
    });
    await session.waitForApp(30_000);
  } catch (e) {
    await stop();
    throw Object.assign(e, { log });
  }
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
  return { session, invoke, log: () => log, stop };
}
