// For the browser app's benchmarks, inside the headless sway of `insideSway`: the stand-in agent
// on its socket, pages the benchmark makes served on a loopback port that also stands in for
// the search service (its root is the home page), and the real shell with its browser app open.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { findShell } from '../../tests/e2e/lib/harness.mjs';
import { agentRequest } from '../../tests/e2e/lib/browser-fixtures.mjs';
import { startShellSession, until } from '../../tests/e2e/lib/sway-shell.mjs';
import { Session } from '../../tests/e2e/lib/webdriver.mjs';

/** A page the views load and draw within this. */
export const PAGE_MS = 15_000;

const HOME_PAGE =
  '<!doctype html><title>Home</title><style>html,body{margin:0;height:100%;background:#fff}</style>';

/** Serves `pages` ({"/path": html}) and a home page at "/search/"; {origin, port, close()}. */
export async function servePages(pages) {
  const server = createServer((req, res) => {
    const path = new URL(req.url ?? '/', 'http://x').pathname;
    const body = path === '/search/' ? HOME_PAGE : pages[path];
    if (body === undefined) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(body);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    port,
    close: () => new Promise((ok) => server.close(ok)),
  };
}

/**
 * Starts the stand-in agent, the page server and the shell, waits for the desktop after its
 * intro, and opens the browser app with Ctrl+Shift+B on its first tab. Resolves with {session,
 * invoke, exec, shellPid, origin, control(path, body), requests(), stop()}; `stop` never throws.
 */
export async function startBrowserShell(pages) {
  const server = await servePages(pages);
  const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
  let agentLog = '';
  const agent = spawn(process.env.AGENT_BIN, ['--test'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: process.env,
  });
  agent.stdout.on('data', (d) => (agentLog += d));
  agent.stderr.on('data', (d) => (agentLog += d));
  let shell = null;
  const stop = async () => {
    await shell?.stop();
    agent.kill('SIGTERM');
    await server.close();
  };
  try {
    await until(async () => existsSync(socketPath), "the agent's socket", 10_000);
    shell = await startShellSession(Session, {
      env: { DEVODIZ_TEST_SERVICES: `127.0.0.1:${server.port}` },
    });
    const exec = (fn, ...args) => shell.session.exec(fn, ...args);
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
    const shellPid = findShell(process.pid)?.pid;
    if (!shellPid) throw new Error('no shell process found');
    const control = async (path, body) => {
      const res = await agentRequest(socketPath, 'POST', `/_test/${path}`, body);
      if (res.status !== 200) throw new Error(`/_test/${path}: ${res.status} ${res.body}`);
    };
    const requests = async () =>
      JSON.parse((await agentRequest(socketPath, 'GET', '/_test/requests')).body);
    return {
      session: shell.session,
      invoke: shell.invoke,
      exec,
      shellPid,
      origin: server.origin,
      control,
      requests,
      log: () => `${shell.log().slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`,
      stop,
    };
  } catch (e) {
    await stop();
    throw e;
  }
}

/** The browser app's tabs as the strip shows them, or null while the app is closed. */
export function browserTabs(exec) {
  return exec(() => {
    const app = document.querySelector('[data-testid="browser-app"]');
    if (!app) return null;
    return {
      tabs: [...app.querySelectorAll('[role="tab"]')].map((t) => ({
        label: t.dataset.tabLabel,
        active: t.getAttribute('aria-selected') === 'true',
      })),
      starting: app.textContent.includes('Starting browser…'),
      address: app.querySelector('[data-testid="browser-address"]')?.value ?? '',
    };
  });
}

/** Opens the app with its shortcut and waits for its first tab. */
export async function openBrowserApp(browser) {
  await browser.session.chord('\uE009', '\uE008', 'B');
  return until(
    async () => {
      const s = await browserTabs(browser.exec);
      return s && s.tabs.length === 1 && !s.starting && s;
    },
    'the browser with its first tab ready',
    PAGE_MS,
  );
}

/** The page area's rectangle in the window (logical pixels; the output is at scale 1). */
export function pageArea(exec) {
  return exec(() => {
    const box = document.querySelector('[data-testid="browser-page-area"]').getBoundingClientRect();
    return { x: box.left, y: box.top, width: box.width, height: box.height };
  });
}

/** Replaces the address bar's text key by key and presses Enter, as a person does. */
export async function typeAddress(session, text) {
  const id = await session.find('[data-testid="browser-address"]');
  await session.click(id);
  await session.chord('\uE009', 'a');
  await session.request('POST', `/element/${id}/value`, { text: `${text}\uE007` });
}
