// The real shell under Xvfb through WebKitWebDriver, with the stand-in agent on its socket
// (`tarni.sock`, test controls on): the helpers of the Chromium suites, over the socket.
import { existsSync } from 'node:fs';
import { request } from 'node:http';
import { dirname, join } from 'node:path';
import { shellBin, startGroup, TempHome, waitFor } from './harness.mjs';
import { Driver } from './webdriver.mjs';

export const agentBin = process.env.AGENT_BIN ?? join(dirname(shellBin), 'devodiz-agent');

/** One request over a Unix socket; resolves with {status, body}. */
export function overSocket(socketPath, method, path, body) {
  return new Promise((resolve, reject) => {
    const req = request({ socketPath, method, path, headers: { Host: 'localhost' } }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (piece) => (text += piece));
      res.on('end', () => resolve({ status: res.statusCode, body: text }));
    });
    req.on('error', reject);
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}

/** The stand-in agent on the shell's socket, with the Chromium suites' helpers. */
export class SocketAgent {
  constructor(home) {
    this.home = home;
    this.socketPath = join(home.runtime, 'tarni', 'tarni.sock');
    this.group = null;
  }

  async start() {
    const group = startGroup(agentBin, ['--test'], { env: this.home.env(), name: 'devodiz-agent' });
    this.group = group;
    await waitFor(() => existsSync(this.socketPath), {
      what: `the agent's socket\n${group.log()}`,
    });
  }

  async control(path, body = {}) {
    const res = await overSocket(this.socketPath, 'POST', `/_test/${path}`, body);
    if (res.status !== 200) throw new Error(`/_test/${path}: ${res.status} ${res.body}`);
  }

  route(answer) {
    return this.control('route', answer);
  }

  emit(type, payload = {}) {
    return this.control('emit', { type, payload });
  }

  async requests() {
    return JSON.parse((await overSocket(this.socketPath, 'GET', '/_test/requests')).body);
  }

  async requestsTo(path) {
    return (await this.requests()).filter((r) => r.target.split('?')[0] === path);
  }

  async state() {
    return JSON.parse((await overSocket(this.socketPath, 'GET', '/_test/state')).body);
  }

  async stop() {
    await this.group?.stop();
    this.group = null;
  }
}

/**
 * Starts the stand-in, then the shell through WebKitWebDriver, and waits for the desktop and,
 * unless `intro` is "keep", for the end of its start-up intro (2.4 s after the stand-in's empty
 * notifications answer). `beforeShell(agent)` may script the stand-in before the page loads.
 * Resolves with {home, agent, session, screenshot(name), stop()}.
 */
export async function startRealDesktop(name, { beforeShell, intro = 'pass' } = {}) {
  const home = new TempHome(name);
  const agent = new SocketAgent(home);
  await agent.start();
  await beforeShell?.(agent);
  // TARNI_AGENT_MANAGED=1 (the harness default): the shell leaves this agent alone.
  const driver = await Driver.start(home.env());
  const session = await driver.newSession();
  await session.waitForApp();
  await waitFor(
    () => session.exec(() => document.querySelector('[data-testid="desktop"]') !== null),
    { timeout: 20_000, what: 'the desktop' },
  );
  if (intro !== 'keep') {
    await waitFor(
      () => session.exec(() => document.querySelector('[data-testid="intro-layer"]') === null),
      { timeout: 20_000, what: 'the end of the start-up intro' },
    );
  }
  return {
    home,
    agent,
    session,
    screenshot: (file) => session.screenshot(file),
    async stop() {
      await session.delete().catch(() => {});
      await driver.stop();
      await agent.stop();
      home.cleanup();
    },
  };
}
