// A small W3C WebDriver client over fetch, and a driver started on a private Xvfb display.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  alive,
  artifactsDir,
  ensureArtifactsDir,
  findShell,
  freePort,
  GiveUp,
  requireShell,
  shellBin,
  sleep,
  startOnXvfb,
  waitFor,
} from './harness.mjs';

// The W3C web element reference key.
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

export class WebDriverError extends Error {
  constructor(method, path, status, value) {
    super(
      `${method} ${path} -> ${status}: ${value?.error ?? ''} ${value?.message ?? JSON.stringify(value)}`,
    );
    this.error = value?.error;
  }
}

/**
 * WebKitWebDriver on its own Xvfb display (scripts/with-xvfb), on a loopback port. The shell it
 * launches inherits `env`, which is how each test gives the shell its stubs and variables.
 */
export class Driver {
  static async start(env) {
    requireShell();
    const port = await freePort();
    const group = startOnXvfb('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env });
    const driver = new Driver(group, `http://127.0.0.1:${port}`);
    await waitFor(
      async () => {
        if (!group.running) throw new GiveUp(`WebKitWebDriver exited early\n${group.log()}`);
        const res = await fetch(`${driver.base}/status`);
        return res.ok;
      },
      { timeout: 20_000, interval: 100, what: 'WebKitWebDriver to listen' },
    );
    return driver;
  }

  constructor(group, base) {
    this.group = group;
    this.base = base;
  }

  async request(method, path, body) {
    const res = await fetch(`${this.base}${path}`, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(120_000),
    });
    const text = await res.text();
    let parsed;
    try {
      parsed = JSON.parse(text);
    } catch {
      throw new WebDriverError(method, path, res.status, { message: text });
    }
    if (!res.ok) throw new WebDriverError(method, path, res.status, parsed.value);
    return parsed.value;
  }

  /**
   * Starts the shell with --automation (the driver adds no argument of its own) and opens a
   * session. `binary` replaces the shell, e.g. by a wrapper that records its exit status.
   */
  async newSession({ binary = shellBin } = {}) {
    const value = await this.request('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary, args: ['--automation'] },
        },
      },
    });
    const session = new Session(this, value.sessionId, value.capabilities);
    await session.request('POST', '/timeouts', { script: 90_000, pageLoad: 30_000, implicit: 0 });
    session.shellPid = findShell(this.group.pid)?.pid ?? null;
    return session;
  }

  async stop() {
    await this.group.stop();
  }
}

export class Session {
  constructor(driver, id, capabilities) {
    this.driver = driver;
    this.id = id;
    this.capabilities = capabilities;
    this.shellPid = null;
  }

  request(method, path, body) {
    return this.driver.request(method, `/session/${this.id}${path}`, body);
  }

  /** Runs `fn` (a function or its source) in the page; a returned Promise is awaited. */
  exec(fn, ...args) {
    const body =
      typeof fn === 'function' ? `return (${fn.toString()}).apply(null, arguments);` : fn;
    return this.request('POST', '/execute/sync', { script: body, args });
  }

  /** Waits until the page's document is complete and the bridge object exists. */
  async waitForApp(timeout = 20_000) {
    return waitFor(
      () =>
        this.exec(
          () => document.readyState === 'complete' && typeof window.__DEVODIZ__ === 'object',
        ).catch(() => false),
      { timeout, interval: 100, what: 'the application page and its bridge' },
    );
  }

  /**
   * Reloads the page and waits until the new one is ready: the old page carries a mark, so a
   * reload that a loaded machine starts late is never mistaken for its end.
   */
  async reload(timeout = 20_000) {
    await this.exec(() => {
      window.__beforeReload = true;
      setTimeout(() => location.reload(), 0);
    });
    return waitFor(
      () =>
        this.exec(
          () =>
            window.__beforeReload !== true &&
            document.readyState === 'complete' &&
            typeof window.__DEVODIZ__ === 'object',
        ).catch(() => false),
      { timeout, interval: 100, what: 'the reloaded page and its bridge' },
    );
  }

  async find(css) {
    const value = await this.request('POST', '/element', { using: 'css selector', value: css });
    return value[ELEMENT_KEY];
  }

  click(elementId) {
    return this.request('POST', `/element/${elementId}/click`, {});
  }

  /** Runs W3C input actions (`actions`: the sources' list), then releases what they hold. */
  async perform(actions) {
    await this.request('POST', '/actions', { actions });
    await this.request('DELETE', '/actions');
  }

  /** Holds `keys` down in order, then lets them go in reverse: a chord such as Ctrl+Shift+B. */
  chord(...keys) {
    return this.perform([
      {
        type: 'key',
        id: 'keys',
        actions: [
          ...keys.map((value) => ({ type: 'keyDown', value })),
          ...keys.toReversed().map((value) => ({ type: 'keyUp', value })),
        ],
      },
    ]);
  }

  /** A mouse that presses at the centre of `elementId` and drags it by `dx`, `dy` in `steps`. */
  drag(elementId, dx, dy, steps = 10) {
    const moves = Array.from({ length: steps }, () => ({
      type: 'pointerMove',
      origin: 'pointer',
      x: Math.round(dx / steps),
      y: Math.round(dy / steps),
      duration: 16,
    }));
    return this.perform([
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', origin: { [ELEMENT_KEY]: elementId }, x: 0, y: 0 },
          { type: 'pointerDown', button: 0 },
          ...moves,
          { type: 'pointerUp', button: 0 },
        ],
      },
    ]);
  }

  handles() {
    return this.request('GET', '/window/handles');
  }

  currentHandle() {
    return this.request('GET', '/window');
  }

  switchTo(handle) {
    return this.request('POST', '/window', { handle });
  }

  /**
   * Saves a screenshot of the current page under build/artifacts/ and returns its bytes.
   * WebKit answers the screenshot command only after the page's next paint, which an idle page
   * never makes; a page-side timer flips one pixel's near-transparent background meanwhile.
   */
  async screenshot(name) {
    await this.exec(() => {
      const dot = document.createElement('div');
      dot.style.cssText =
        'position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;z-index:2147483647';
      document.documentElement.append(dot);
      let on = false;
      const timer = setInterval(() => {
        on = !on;
        dot.style.background = on ? 'rgba(0,0,0,0.004)' : 'transparent';
      }, 50);
      setTimeout(() => {
        clearInterval(timer);
        dot.remove();
      }, 5_000);
    });
    const b64 = await this.request('GET', '/screenshot');
    const bytes = Buffer.from(b64, 'base64');
    ensureArtifactsDir();
    writeFileSync(join(artifactsDir, name), bytes);
    return bytes;
  }

  /** Ends the session; the driver stops the shell if it still runs. Never throws. */
  async delete() {
    await this.request('DELETE', '').catch(() => {});
    if (this.shellPid) {
      await waitFor(() => !alive(this.shellPid), {
        timeout: 10_000,
        what: 'the shell to end',
      }).catch(() => {});
    }
  }
}

/** Waits until the shell process of a session has ended (it is not our child: no exit status). */
export async function waitForShellGone(pid, timeout = 15_000) {
  await waitFor(() => !alive(pid), { timeout, what: `shell ${pid} to exit` });
  await sleep(50);
}
