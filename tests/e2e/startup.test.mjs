// Start-up and exit of the real shell on a private Xvfb display: the agent kill at exit and its
// TARNI_AGENT_MANAGED rule, the injected context failure, the rendering variables, and the
// opener's handling of link clicks.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, describe, it } from 'node:test';
import {
  findShell,
  findWebProcess,
  GiveUp,
  procEnviron,
  readCalls,
  requireShell,
  shellBin,
  sleep,
  startOnXvfb,
  TempHome,
  waitFor,
} from './lib/harness.mjs';
import { Driver, waitForShellGone } from './lib/webdriver.mjs';

// The clean-up of this user's stale agents before the start; the exit ends only the agent the
// shell started, by its own process (the agent suites watch that), never by name.
const agentKill = ['-9', '-x', '-u', String(process.geteuid()), 'devodiz-agent'];
const watchedEnv = [
  'TARNI_AGENT_MANAGED',
  'WEBKIT_DISABLE_DMABUF_RENDERER',
  'WEBKIT_DISABLE_COMPOSITING_MODE',
];

/**
 * Starts the shell directly (no automation), waits until it has started its web process, hands
 * the running shell to `whileUp`, then sends SIGTERM and waits for the exit.
 */
async function runUntilTerm(extraEnv, whileUp = () => {}) {
  requireShell();
  const home = new TempHome('startup');
  const pkill = home.stub('pkill', watchedEnv);
  const group = startOnXvfb(shellBin, [], { env: home.env(extraEnv) });
  try {
    const shell = await waitFor(
      () => {
        if (!group.running) throw new GiveUp(`the shell ended early\n${group.log()}`);
        const s = findShell(group.pid);
        return s && findWebProcess(s.pid) ? s : null;
      },
      { timeout: 30_000, interval: 100, what: 'the shell and its web process' },
    );
    const web = findWebProcess(shell.pid);
    const upResult = await whileUp({ shell, web });
    process.kill(shell.pid, 'SIGTERM');
    const exit = await group.wait(20_000);
    return { exit, calls: readCalls(pkill), upResult, log: group.log() };
  } finally {
    await group.stop();
    home.cleanup();
  }
}

describe('exit of the shell', { timeout: 240_000 }, () => {
  // Stale agents are cleaned up unless the variable is exactly "1".
  const cases = [
    { managed: undefined, killed: true },
    { managed: '1', killed: false },
    { managed: 'true', killed: true },
    { managed: '01', killed: true },
    { managed: ' 1', killed: true },
    { managed: '', killed: true },
  ];
  for (const { managed, killed } of cases) {
    const label = managed === undefined ? 'unset' : JSON.stringify(managed);
    it(`with TARNI_AGENT_MANAGED ${label} ${killed ? 'runs' : 'does not run'} pkill, and exits on SIGTERM`, async () => {
      const { exit, calls, log } = await runUntilTerm({ TARNI_AGENT_MANAGED: managed });
      assert.deepEqual(
        exit,
        { code: 0, signal: null },
        `SIGTERM did not end the shell normally\n${log}`,
      );
      // Once at start-up, before the agent is launched; nothing by name at exit.
      assert.deepEqual(
        calls.map((c) => c.args),
        killed ? [agentKill] : [],
      );
    });
  }

  it('exits with status 101 and one line naming the context when the context cannot be built', async () => {
    requireShell();
    const home = new TempHome('failctx');
    const group = startOnXvfb(shellBin, [], { env: home.env({ DEVODIZ_TEST_FAIL_CONTEXT: '1' }) });
    try {
      const exit = await group.wait(20_000);
      assert.deepEqual(exit, { code: 101, signal: null }, group.log());
      const lines = group.out.stderr.split('\n').filter((l) => /context/i.test(l));
      assert.equal(
        lines.length,
        1,
        `expected one line about the context on stderr\n${group.log()}`,
      );
    } finally {
      await group.stop();
      home.cleanup();
    }
  });
});

describe('rendering variables', { timeout: 120_000 }, () => {
  // What the web engine sees: the environment its web process was started with, and what the
  // shell's own children get (the pkill of the stale-agent clean-up).
  const cases = [
    {
      given: { WEBKIT_DISABLE_DMABUF_RENDERER: '', WEBKIT_DISABLE_COMPOSITING_MODE: undefined },
      expect: ['', '1'],
    },
    {
      given: { WEBKIT_DISABLE_DMABUF_RENDERER: undefined, WEBKIT_DISABLE_COMPOSITING_MODE: '0' },
      expect: ['1', '0'],
    },
  ];
  for (const { given, expect } of cases) {
    const label = Object.entries(given)
      .map(
        ([k, v]) =>
          `${k.replace('WEBKIT_DISABLE_', '')}=${v === undefined ? 'unset' : JSON.stringify(v)}`,
      )
      .join(' ');
    it(`keeps a present variable and sets a missing one to "1" (${label})`, async () => {
      const { calls, upResult } = await runUntilTerm(
        { ...given, TARNI_AGENT_MANAGED: undefined },
        ({ web }) => procEnviron(web.pid),
      );
      const want = {
        WEBKIT_DISABLE_DMABUF_RENDERER: expect[0],
        WEBKIT_DISABLE_COMPOSITING_MODE: expect[1],
      };
      const pick = (env) => ({
        WEBKIT_DISABLE_DMABUF_RENDERER: env.WEBKIT_DISABLE_DMABUF_RENDERER,
        WEBKIT_DISABLE_COMPOSITING_MODE: env.WEBKIT_DISABLE_COMPOSITING_MODE,
      });
      assert.deepEqual(pick(upResult), want, 'web process environment');
      assert.equal(calls.length, 1, 'pkill was not run once, at start-up');
      assert.deepEqual(pick(calls[0].env), want, "environment of the shell's children");
    });
  }
});

describe('links and test_exit in a driven shell', { timeout: 180_000 }, () => {
  let home;
  let driver;
  let session;
  let server;
  let port;
  let xdgOpen;
  let pkill;
  const requests = [];

  before(async () => {
    server = createServer((req, res) => {
      requests.push(req.url);
      res.writeHead(200, { 'content-type': 'text/html' });
      res.end('<!doctype html><title>plain target</title><p>plain target</p>');
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    port = server.address().port;
    home = new TempHome('links');
    xdgOpen = home.stub('xdg-open');
    pkill = home.stub('pkill', watchedEnv);
    driver = await Driver.start(home.env({ TARNI_AGENT_MANAGED: undefined }));
    session = await driver.newSession();
    await session.waitForApp();
  });

  after(async () => {
    await session?.delete();
    await driver?.stop();
    server?.close();
    home?.cleanup();
  });

  it('hands a _blank https link to xdg-open, lets file: through and refuses a plain link to another site', async () => {
    const blank = `https://127.0.0.1:${port}/blank`;
    const plain = `http://127.0.0.1:${port}/plain`;
    await session.exec(
      (links) => {
        const box = document.createElement('div');
        box.style.cssText =
          'position:fixed;left:20px;top:20px;z-index:2147483647;display:flex;flex-direction:column;gap:20px;background:#fff;padding:10px';
        for (const { id, href, target } of links) {
          const a = document.createElement('a');
          a.id = id;
          a.href = href;
          if (target) a.target = target;
          a.textContent = id;
          a.style.cssText = 'display:block;font:24px sans-serif;padding:8px';
          box.append(a);
        }
        document.body.append(box);
      },
      [
        { id: 'blank-file', href: 'file:///nonexistent/devodiz-e2e.html', target: '_blank' },
        { id: 'blank-https', href: blank, target: '_blank' },
        { id: 'plain', href: plain },
      ],
    );
    const appUrl = await session.request('GET', '/url');

    // The file: click goes first: once the https click has reached xdg-open, an intercepted
    // file: click would have been recorded before it.
    await session.click(await session.find('#blank-file'));
    await session.click(await session.find('#blank-https'));
    await waitFor(() => readCalls(xdgOpen).length > 0, {
      timeout: 10_000,
      what: 'xdg-open to be called',
    });
    await sleep(500);
    assert.deepEqual(
      readCalls(xdgOpen).map((c) => c.args),
      [[blank]],
    );
    assert.equal(
      await session.request('GET', '/url'),
      appUrl,
      'the page navigated on the _blank click',
    );
    assert.deepEqual(
      await session.handles().then((h) => h.length),
      1,
      'a _blank click opened a window',
    );
    assert.ok(!requests.includes('/blank'), 'the _blank https address was loaded inside the shell');

    await session.click(await session.find('#plain'));
    await waitFor(() => requests.includes('/plain'), {
      timeout: 10_000,
      what: 'the plain link to load',
    });
    // A page of another site never runs in an application window: the navigation is refused
    // when its answer arrives, and the window stays on the application's page.
    await waitFor(async () => (await session.request('GET', '/url')) === appUrl, {
      timeout: 10_000,
      what: 'the window to stay on the application page',
    });
    await sleep(500);
    assert.equal(await session.request('GET', '/url'), appUrl, 'the plain link was shown');
    assert.equal(readCalls(xdgOpen).length, 1, 'the plain link went to xdg-open');
  });

  it('runs no pkill when the interface asks to exit (test_exit)', async () => {
    await session.request('POST', '/url', { url: 'devodiz://localhost/index.html' });
    await session.waitForApp();
    const pid = session.shellPid;
    assert.ok(pid, 'could not find the shell process');
    assert.deepEqual(
      readCalls(pkill).map((c) => c.args),
      [agentKill],
      'only the start-up kill ran before exit',
    );
    await session.exec(() => window.__DEVODIZ__.invoke('test_exit', { code: 3 })).catch(() => null);
    await waitForShellGone(pid);
    assert.deepEqual(
      readCalls(pkill).map((c) => c.args),
      [agentKill],
    );
  });
});
