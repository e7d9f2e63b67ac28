// The desktop root in the real shell (private Xvfb, WebKitWebDriver) with the stand-in agent on
// its socket: the start screen until the agent is healthy, then the desktop; the input guard;
// the platform module inside the application.
import assert from 'node:assert/strict';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  readFileSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { request } from 'node:http';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { shellBin, sleep, startGroup, TempHome, waitFor } from './lib/harness.mjs';
import { Driver } from './lib/webdriver.mjs';

const agentBin = process.env.AGENT_BIN ?? join(dirname(shellBin), 'devodiz-agent');

/** One POST to the stand-in's test controls on its Unix socket. */
function control(socketPath, path, body) {
  return new Promise((resolve, reject) => {
    const req = request(
      { socketPath, method: 'POST', path, headers: { host: 'localhost' } },
      (res) => {
        res.resume();
        res.on('end', () =>
          res.statusCode === 200 ? resolve() : reject(new Error(`${path}: ${res.statusCode}`)),
        );
      },
    );
    req.on('error', reject);
    req.end(JSON.stringify(body));
  });
}

// W3C WebDriver key values.
const KEY = { F5: '\uE035', CONTROL: '\uE009', SHIFT: '\uE008' };

describe('desktop root in the real shell', { timeout: 300_000 }, () => {
  let home;
  let agent;
  let driver;
  let session;
  let socket;

  before(async () => {
    home = new TempHome('desktop-root');
    socket = join(home.runtime, 'tarni', 'tarni.sock');
    agent = startGroup(agentBin, ['--test'], { env: home.env(), name: 'devodiz-agent' });
    await waitFor(() => existsSync(socket), { what: `the agent's socket\n${agent.log()}` });
    await control(socket, '/_test/health', { mode: 'starting' });
    // TARNI_AGENT_MANAGED=1 (the harness default): the shell leaves the agent alone.
    driver = await Driver.start(home.env());
    session = await driver.newSession();
    await session.waitForApp();
  });

  after(async () => {
    await session?.delete();
    await driver?.stop();
    await agent?.stop();
    home?.cleanup();
  });

  const shown = () =>
    session.exec(() => ({
      gate: document.querySelector('[data-testid="startup-gate"]') !== null,
      desktop: document.querySelector('[data-testid="desktop"]') !== null,
      banner: document.querySelector('[role="status"]') !== null,
    }));

  it('shows the start screen until the agent answers "ok", then the desktop', async () => {
    await waitFor(async () => (await shown()).gate, { what: 'the start screen' });
    await sleep(3_000);
    assert.deepEqual(await shown(), { gate: true, desktop: false, banner: false });

    await control(socket, '/_test/health', { mode: 'ok' });
    await waitFor(async () => (await shown()).desktop, { timeout: 10_000, what: 'the desktop' });
    assert.deepEqual(await shown(), { gate: false, desktop: true, banner: false });
    await session.screenshot('desktop-root-desktop.png');
  });

  it('keeps F5, Ctrl+R and Ctrl+Shift+I from the page and does not reload', async () => {
    await session.exec(() => {
      window.__guardMark = 'still here';
      window.__keysSeen = [];
      document.addEventListener('keydown', (e) => window.__keysSeen.push(e.key));
    });
    const press = (...keys) => [
      ...keys.map((value) => ({ type: 'keyDown', value })),
      ...keys.reverse().map((value) => ({ type: 'keyUp', value })),
    ];
    await session.request('POST', '/actions', {
      actions: [
        {
          type: 'key',
          id: 'keyboard',
          actions: [
            ...press(KEY.F5),
            ...press(KEY.CONTROL, 'r'),
            ...press(KEY.CONTROL, KEY.SHIFT, 'i'),
            ...press('a'),
          ],
        },
      ],
    });
    await sleep(1_500);

    const page = await session.exec(() => ({ mark: window.__guardMark, keys: window.__keysSeen }));
    assert.equal(page.mark, 'still here', 'the page was reloaded');
    assert.deepEqual(
      page.keys.filter((k) => k !== 'Control' && k !== 'Shift'),
      ['a'],
    );

    // The engine may not reload on a synthetic key at all, so the guard itself is checked:
    // each guarded key is cancelled (dispatchEvent answers false) and stopped before the
    // document's listener; an ordinary key passes untouched.
    const dispatched = await session.exec(() => {
      window.__keysSeen = [];
      const send = (init) =>
        document.body.dispatchEvent(
          new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }),
        );
      return {
        f5: send({ key: 'F5' }),
        reload: send({ key: 'r', ctrlKey: true }),
        inspector: send({ key: 'I', ctrlKey: true, shiftKey: true }),
        plain: send({ key: 'a' }),
        seen: window.__keysSeen,
      };
    });
    assert.deepEqual(dispatched, {
      f5: false,
      reload: false,
      inspector: false,
      plain: true,
      seen: ['a'],
    });
  });

  it('lists a directory with details through the file-system plugin, a dangling link at 0', async () => {
    const dir = join(home.home, 'listing');
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, 'note.txt'), 'twelve bytes');
    symlinkSync(join(dir, 'gone'), join(dir, 'dangling'));

    const result = await session.exec(
      (path) =>
        window.__devodizProbes.platform.readDirDetailed(path).then(
          (entries) => ({ entries }),
          (error) => ({ error: String(error?.message ?? error) }),
        ),
      `${dir}/`,
    );
    assert.equal(result.error, undefined, result.error);
    const byName = Object.fromEntries(result.entries.map((e) => [e.name, e]));
    assert.deepEqual(byName.dangling, {
      name: 'dangling',
      path: `${dir}/dangling`,
      is_dir: false,
      size: 0,
      modified: 0,
    });
    assert.equal(byName['note.txt'].size, 12);
    assert.ok(Math.abs(byName['note.txt'].modified - Date.now() / 1000) < 120);

    const url = await session.exec(() =>
      window.__devodizProbes.platform.assetUrl('/home/u/a b.png'),
    );
    assert.equal(url, 'asset://localhost/%2Fhome%2Fu%2Fa%20b.png');
  });
});

describe('the process plugin in the real shell', { timeout: 120_000 }, () => {
  let home;
  let driver;

  after(async () => {
    await driver?.stop();
    home?.cleanup();
  });

  it('ends the shell with the code the page gives to exit', async () => {
    home = new TempHome('process-exit');
    // WebKitWebDriver does not report how the program it started ended: a wrapper records it.
    const status = join(home.dir, 'status');
    const wrapper = join(home.dir, 'shell-with-status');
    writeFileSync(wrapper, `#!/bin/sh\n"${shellBin}" "$@"\necho $? > "${status}"\n`);
    chmodSync(wrapper, 0o755);
    driver = await Driver.start(home.env());
    const session = await driver.newSession({ binary: wrapper });
    await session.waitForApp();
    await session
      .exec(() => {
        window.__DEVODIZ__.invoke('plugin:process|exit', { code: 7 });
      })
      .catch(() => {}); // the page may go before the script's answer does
    await waitFor(() => existsSync(status) && readFileSync(status, 'utf8').trim() !== '', {
      timeout: 20_000,
      what: 'the shell to exit',
    });
    assert.equal(readFileSync(status, 'utf8').trim(), '7');
  });
});
