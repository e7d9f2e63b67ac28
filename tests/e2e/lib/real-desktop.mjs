// The real shell under Xvfb through WebKitWebDriver, full screen at a session's size, with the
// stand-in agent on its socket (`tarni.sock`, test controls on; the helpers of the Chromium
// suites, over the socket) and the service stub on a loopback port of its own.
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { dirname, join } from 'node:path';
import { startServiceStub } from './frontend-page.mjs';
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
 * For a suite run under scripts/with-sound-server: the shell's home is its own, so ALSA is
 * pointed at that server through its socket. `prepare(agent)` goes in `beforeShell`, `env`
 * beside the suite's own.
 */
export const soundServerShell = {
  prepare(agent) {
    writeFileSync(
      join(agent.home.home, '.asoundrc'),
      'pcm.!default { type pulse }\nctl.!default { type pulse }\n',
    );
    mkdirSync(join(agent.home.config, 'pulse'), { recursive: true });
    writeFileSync(join(agent.home.config, 'pulse', 'client.conf'), 'autospawn = no\n');
  },
  env: () => ({
    PULSE_SERVER: `unix:${join(process.env.XDG_RUNTIME_DIR, 'pulse', 'native')}`,
    PULSE_COOKIE: join(process.env.HOME, '.config', 'pulse', 'cookie'),
  }),
};

/**
 * Starts the stand-in and the service stub, then the shell through WebKitWebDriver on a screen
 * of `screen` ("1280x800", or "1920x1080" where a layout is checked), its window full screen,
 * and waits for the desktop and, unless `intro` is "keep", for the end of its start-up intro
 * (2.4 s after the stand-in's empty notifications answer). `beforeShell(agent, services)` may
 * script the stand-ins before the page loads. Resolves with {home, agent, services, session,
 * screenshot(name), stop()}.
 */
export async function startRealDesktop(
  name,
  { beforeShell, intro = 'pass', screen = '1280x800', env = {} } = {},
) {
  const home = new TempHome(name);
  const agent = new SocketAgent(home);
  await agent.start();
  const services = await startServiceStub();
  await beforeShell?.(agent, services);
  // TARNI_AGENT_MANAGED=1 (the harness default): the shell leaves this agent alone. The test
  // build hands the stub's address to its page, so the outside services are this stub.
  const driver = await Driver.start(
    home.env({ DEVODIZ_TEST_SERVICES: services.address, DEVODIZ_TEST_SCREEN: screen, ...env }),
  );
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
    services,
    session,
    driver,
    screenshot: (file) => session.screenshot(file),
    async stop() {
      await session.delete().catch(() => {});
      await driver.stop();
      await agent.stop();
      await services.close();
      home.cleanup();
    },
  };
}
