// The self-updater in the real shell (private Xvfb, WebKitWebDriver, the stand-in agent) against
// a loopback HTTPS stand-in for the update server: a certificate and two minisign key pairs made
// for this run, trusted by the test build only through its test settings. The shell runs from a
// copy in a private directory, which is the file an update replaces.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  readFileSync,
  readdirSync,
  statSync,
  writeFileSync,
} from 'node:fs';
import { request } from 'node:http';
import { createServer } from 'node:https';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  alive,
  findShell,
  shellBin,
  sleep,
  startGroup,
  TempHome,
  waitFor,
} from './lib/harness.mjs';
import { Driver, Session } from './lib/webdriver.mjs';

const agentBin = process.env.AGENT_BIN ?? join(dirname(shellBin), 'devodiz-agent');
const ARTIFACT_SIZE = 1_000; // bytes, sent as 300 + 300 + 400
const CHUNKS = [300, 300, 400];
const PLATFORM = `linux-${process.arch === 'x64' ? 'x86_64' : 'aarch64'}`;
const FOREIGN_PLATFORM = PLATFORM === 'linux-x86_64' ? 'linux-aarch64' : 'linux-x86_64';

/** One POST to the stand-in agent's test controls on its Unix socket. */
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

const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');

/**
 * The "new version": a small program that notes the process it runs as, padded to 1,000 bytes,
 * so that the restart into it can be seen from outside.
 */
function newVersionProgram() {
  const head = '#!/bin/sh\necho "$$" > "$DEVODIZ_E2E_RESTART_MARK"\nexit 0\n';
  return Buffer.from(head + '#'.repeat(ARTIFACT_SIZE - head.length - 1) + '\n');
}

/** Releases the artifact's chunks one by one when the test says so. */
class ChunkGate {
  constructor() {
    this.released = 0;
    this.waiters = [];
  }
  release(n = 1) {
    this.released += n;
    for (const w of this.waiters.splice(0)) w();
  }
  async wait(index) {
    while (this.released <= index) await new Promise((r) => this.waiters.push(r));
  }
  reset() {
    this.released = 0;
  }
}

describe('self-updater in the real shell', { timeout: 300_000 }, () => {
  let home;
  let agent;
  let driver;
  let session;
  let server;
  let installed; // the private copy of the shell an update replaces
  let originalHash;
  const marks = {};
  const served = { answers: [], artifacts: 0 };
  const offer = { signature: '', artifact: Buffer.alloc(0) };
  const gate = new ChunkGate();

  before(async () => {
    home = new TempHome('updater');
    const keys = join(home.dir, 'keys');
    mkdirSync(keys);
    const run = (cmd, args) => execFileSync(cmd, args, { cwd: keys, stdio: 'pipe' });
    // Throwaway key pairs without a password; never stored anywhere but this run's temp dir.
    run('minisign', ['-G', '-W', '-p', 'good.pub', '-s', 'good.key']);
    run('minisign', ['-G', '-W', '-p', 'other.pub', '-s', 'other.key']);
    run('openssl', [
      'req',
      '-x509',
      '-newkey',
      'rsa:2048',
      '-nodes',
      '-days',
      '1',
      '-keyout',
      'tls.key',
      '-out',
      'tls.crt',
      '-subj',
      '/CN=127.0.0.1',
      '-addext',
      'subjectAltName=IP:127.0.0.1',
    ]);
    const program = newVersionProgram();
    writeFileSync(join(keys, 'artifact'), program);
    for (const key of ['good', 'other']) {
      run('minisign', [
        '-S',
        '-s',
        `${key}.key`,
        '-m',
        'artifact',
        '-x',
        `artifact.${key}.minisig`,
        '-t',
        `devodiz 0.1.11 ${PLATFORM}`,
      ]);
    }
    // The good key's signatures of an older release (a rollback), of the same release built
    // for another architecture, and of the legacy form.
    for (const [name, comment] of [
      ['rollback', `devodiz 0.1.9 ${PLATFORM}`],
      ['foreign', `devodiz 0.1.11 ${FOREIGN_PLATFORM}`],
    ]) {
      run('minisign', [
        '-S',
        '-s',
        'good.key',
        '-m',
        'artifact',
        '-x',
        `artifact.${name}.minisig`,
        '-t',
        comment,
      ]);
    }
    run('minisign', [
      '-S',
      '-l',
      '-s',
      'good.key',
      '-m',
      'artifact',
      '-x',
      'artifact.legacy.minisig',
      '-t',
      `devodiz 0.1.11 ${PLATFORM}`,
    ]);
    const signature = (key) =>
      readFileSync(join(keys, `artifact.${key}.minisig`)).toString('base64');
    marks.program = program;
    marks.goodSignature = signature('good');
    marks.otherSignature = signature('other');
    marks.rollbackSignature = signature('rollback');
    marks.foreignSignature = signature('foreign');
    marks.legacySignature = signature('legacy');

    server = createServer(
      { key: readFileSync(join(keys, 'tls.key')), cert: readFileSync(join(keys, 'tls.crt')) },
      async (req, res) => {
        if (req.url === '/update.json') {
          served.answers.push(Date.now());
          const { port } = server.address();
          res.writeHead(200, { 'content-type': 'application/json' });
          res.end(
            JSON.stringify({
              version: '0.1.11',
              notes: 'A test release.',
              pub_date: '2026-12-16T00:00:00Z',
              platforms: {
                [PLATFORM]: {
                  url: `https://127.0.0.1:${port}/shell-0.1.11`,
                  signature: offer.signature,
                },
              },
            }),
          );
          return;
        }
        if (req.url === '/shell-0.1.11') {
          served.artifacts += 1;
          const bytes = offer.artifact;
          res.writeHead(200, { 'content-length': bytes.length });
          let at = 0;
          for (const [i, n] of CHUNKS.entries()) {
            await gate.wait(i);
            res.write(bytes.subarray(at, at + n));
            at += n;
          }
          res.end();
          return;
        }
        res.writeHead(404).end();
      },
    );
    await new Promise((r) => server.listen(0, '127.0.0.1', r));

    installed = join(home.dir, 'app', 'shell');
    mkdirSync(dirname(installed));
    copyFileSync(shellBin, installed);
    execFileSync('chmod', ['755', installed]);
    originalHash = sha(readFileSync(installed));
    marks.restartFile = join(home.dir, 'restarted.pid');

    const socket = join(home.runtime, 'tarni', 'tarni.sock');
    agent = startGroup(agentBin, ['--test'], { env: home.env(), name: 'devodiz-agent' });
    await waitFor(() => existsSync(socket), { what: `the agent's socket\n${agent.log()}` });
    await control(socket, '/_test/health', { mode: 'ok' });

    driver = await Driver.start(
      home.env({
        DEVODIZ_TEST_UPDATER_ENDPOINT: `https://127.0.0.1:${server.address().port}/update.json`,
        DEVODIZ_TEST_UPDATER_PUBKEY: readFileSync(join(keys, 'good.pub')).toString('base64'),
        DEVODIZ_TEST_UPDATER_CA_FILE: join(keys, 'tls.crt'),
        DEVODIZ_E2E_RESTART_MARK: marks.restartFile,
      }),
    );
    // The session runs the private copy, never the build's own shell.
    const value = await driver.request('POST', '/session', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: installed, args: ['--automation'] } },
      },
    });
    session = new Session(driver, value.sessionId, value.capabilities);
    await session.request('POST', '/timeouts', { script: 90_000, pageLoad: 30_000, implicit: 0 });
    session.shellPid = findShell(driver.group.pid)?.pid ?? null;
  });

  after(async () => {
    await session?.delete();
    await driver?.stop();
    await agent?.stop();
    server?.close();
    home?.cleanup();
  });

  const card = () =>
    session.exec(() => {
      const el = document.querySelector('[role="dialog"][aria-label="Update"]');
      return el ? el.innerText.replace(/\s+/g, ' ').trim() : null;
    });

  /** Waits for the desktop, then for the card; returns the ms from the desktop to the check. */
  async function loadAndWaitForOffer() {
    const answersBefore = served.answers.length;
    await session.waitForApp();
    await waitFor(
      () => session.exec(() => document.querySelector('[data-testid="desktop"]') !== null),
      { timeout: 20_000, what: 'the desktop' },
    );
    const desktopAt = Date.now();
    assert.equal(await card(), null, 'the card is shown before the check');
    const text = await waitFor(card, { timeout: 15_000, what: 'the update card' });
    assert.match(text, /^Update Available Version 0\.1\.11 is ready to install\./);
    assert.equal(served.answers.length, answersBefore + 1, 'one check per page load');
    return served.answers.at(-1) - desktopAt;
  }

  /** Records every percentage the card shows from now on. */
  const watchPercent = () =>
    session.exec(() => {
      window.__percentSeen = [];
      const read = () => {
        const el = document.querySelector('[role="dialog"][aria-label="Update"]');
        const span =
          el && [...el.querySelectorAll('span')].find((s) => /^\d+%$/.test(s.textContent));
        const value = span ? Number(span.textContent.slice(0, -1)) : null;
        if (value !== null && window.__percentSeen.at(-1) !== value)
          window.__percentSeen.push(value);
      };
      window.__percentObserver?.disconnect();
      window.__percentObserver = new MutationObserver(read);
      window.__percentObserver.observe(document.body, {
        subtree: true,
        childList: true,
        characterData: true,
      });
    });

  const clickButton = (label) =>
    session.exec((text) => {
      const button = [...document.querySelectorAll('[aria-label="Update"] button')].find(
        (b) => b.textContent === text,
      );
      button?.click();
      return button !== undefined;
    }, label);

  /** One "Update Now" with the chunks released one by one; returns the percentages seen. */
  async function attempt({ expectStartAtZero = false } = {}) {
    gate.reset();
    await watchPercent();
    assert.ok(await clickButton('Update Now'), 'no "Update Now" button');
    const downloading = await waitFor(
      async () => {
        const t = await card();
        return t?.includes('Downloading...') ? t : null;
      },
      { what: 'the download to start' },
    );
    if (expectStartAtZero) assert.match(downloading, /Downloading\.\.\. 0%/);
    for (const expected of [30, 60]) {
      gate.release();
      await waitFor(
        async () => (await session.exec(() => window.__percentSeen)).includes(expected),
        { what: `${expected} %` },
      );
    }
    gate.release();
    await waitFor(
      async () => {
        const t = await card();
        return t !== null && !t.includes('Downloading...');
      },
      { what: 'the download to end' },
    );
    return session.exec(() => window.__percentSeen);
  }

  /**
   * The percentages an attempt painted: 0, then 30 and 60 as the first two chunks came in (the
   * test waits for each), then 100 for the last one unless the page rendered that together with
   * the outcome (the failure, or the installed state), which can arrive in the same batch of
   * messages as the last byte.
   */
  function assertProgress(seen) {
    assert.deepEqual(seen.slice(0, 3), [0, 30, 60], `painted ${seen}`);
    assert.ok(seen.length === 3 || (seen.length === 4 && seen[3] === 100), `painted ${seen}`);
  }

  function assertNothingReplaced() {
    assert.equal(sha(readFileSync(installed)), originalHash, 'the installed program changed');
    assert.deepEqual(readdirSync(dirname(installed)), ['shell'], 'a stray file was left');
  }

  it('offers 0.1.11 three seconds after the desktop, and refuses a wrong key twice', async () => {
    offer.signature = marks.otherSignature;
    offer.artifact = marks.program;
    const delay = await loadAndWaitForOffer();
    // The desktop is seen through WebDriver polls, up to about a second late on a loaded
    // machine, so this is a lower bound of the real delay (the exact 3 s is a unit test's);
    // 2 s still tells the delayed check from one made at once.
    assert.ok(delay >= 2_000, `checked ${delay} ms after the desktop appeared`);

    assertProgress(await attempt());
    const failed = await card();
    assert.match(
      failed,
      /Error: the update's signature is not valid \(the signature was made with another key\); nothing was installed/,
    );
    assert.match(failed, /Update Now Later$/);
    assertNothingReplaced();

    const again = await attempt({ expectStartAtZero: true });
    assert.equal(again[0], 0, `the second try started at ${again[0]} %`);
    assert.match(await card(), /Error: .*another key/);
    assertNothingReplaced();
    assert.equal(served.artifacts, 2);
  });

  it('never checks from the second screen', async () => {
    const base = await session.request('GET', '/url');
    const before = served.answers.length;
    await session.request('POST', '/url', { url: new URL('index.html?screen=second', base).href });
    await session.waitForApp();
    await waitFor(
      () => session.exec(() => document.querySelector('[data-testid="desktop"]') !== null),
      { timeout: 20_000, what: 'the desktop of the second screen' },
    );
    await sleep(4_500); // past the 3 s at which the main window checks
    assert.equal(await card(), null);
    assert.equal(served.answers.length, before, 'the second screen asked for updates');
    await session.request('POST', '/url', { url: new URL('index.html', base).href });
  });

  it('refuses a tampered byte, then installs the signed version and restarts into it', async () => {
    offer.signature = marks.goodSignature;
    const tampered = Buffer.from(marks.program);
    tampered[500] ^= 0x01;
    offer.artifact = tampered;
    await loadAndWaitForOffer();

    assertProgress(await attempt());
    assert.match(
      await card(),
      /Error: the update's signature is not valid \(the signature does not match the download\)/,
    );
    assertNothingReplaced();

    // Correctly signed, but as 0.1.9 while offered as 0.1.11; then as 0.1.11 for another
    // architecture; then the legacy form. The signature comes with the offer, so each needs a
    // check of its own: a fresh page.
    const reload = async () => {
      const base = await session.request('GET', '/url');
      await session.request('POST', '/url', { url: new URL('index.html', base).href });
      await loadAndWaitForOffer();
    };
    offer.artifact = marks.program;
    offer.signature = marks.rollbackSignature;
    await reload();
    assertProgress(await attempt());
    assert.match(
      await card(),
      /Error: the update is offered as version 0\.1\.11 for linux-\w+ but its signature is for "devodiz 0\.1\.9 linux-\w+"; nothing was installed/,
    );
    assertNothingReplaced();
    offer.signature = marks.foreignSignature;
    await reload();
    assertProgress(await attempt());
    assert.ok(
      (await card()).includes(
        `Error: the update is offered as version 0.1.11 for ${PLATFORM} but its signature is for "devodiz 0.1.11 ${FOREIGN_PLATFORM}"; nothing was installed`,
      ),
      'a build signed for another platform was not refused',
    );
    assertNothingReplaced();
    offer.signature = marks.legacySignature;
    await reload();
    assertProgress(await attempt());
    assert.match(
      await card(),
      /Error: the update's signature is not valid \(the signature is in the legacy form, which is not accepted\)/,
    );
    assertNothingReplaced();
    offer.signature = marks.goodSignature;
    await reload();

    offer.artifact = marks.program;
    const oldPid = session.shellPid;
    assert.ok(oldPid && alive(oldPid), 'could not find the shell process');
    assertProgress(await attempt());
    assert.equal(await card(), '✅ Update Installed Restarting DevodIZ...');
    assert.equal(sha(readFileSync(installed)), sha(marks.program));
    assert.equal(statSync(installed).mode & 0o777, 0o755);
    assert.deepEqual(readdirSync(dirname(installed)), ['shell']);

    // 1.5 s later the shell restarts: the old process ends and the new version runs.
    const newPid = await waitFor(
      () => {
        if (!existsSync(marks.restartFile)) return null;
        return Number(readFileSync(marks.restartFile, 'utf8').trim()) || null;
      },
      { timeout: 15_000, what: 'the new version to start' },
    );
    assert.notEqual(newPid, oldPid);
    await waitFor(() => !alive(oldPid), { what: 'the old shell to end' });
  });
});
