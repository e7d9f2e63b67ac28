// Bounded under faults, in the real shell: with 8 and then 32 calls to slow peers in flight (an
// MPRIS player whose Play takes 15 s, HTTP plugin transfers to a loopback server that stalls
// mid-body), the brightness, Bluetooth and Wi-Fi commands answer as fast as when idle, the page
// fetches its own index.html and an `asset:` file at once, and a reload shows the desktop.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import {
  closeSync,
  existsSync,
  ftruncateSync,
  mkdirSync,
  openSync,
  readFileSync,
  writeFileSync,
} from 'node:fs';
import { createServer, request } from 'node:http';
import { createServer as createNetServer } from 'node:net';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { freePort, sleep, startGroup, TempHome, waitFor } from './lib/harness.mjs';
import { Driver } from './lib/webdriver.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const slack = 1_500; // ms a probe may take beyond its idle time on a busy test machine
const MiB = 1024 * 1024;

/** The resident memory of process `pid`, in bytes. */
function rss(pid) {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmRSS:\s+(\d+) kB/m);
  return Number(line[1]) * 1024;
}

/** The peak resident memory of process `pid` since the last reset, in bytes. */
function peakRss(pid) {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmHWM:\s+(\d+) kB/m);
  return Number(line[1]) * 1024;
}

/** POSTs `body` to `path` on the shell API; resolves with the status, the record and the time. */
function post(socket, path, body = {}, timeout = 30_000) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const req = request({ socketPath: socket, path, method: 'POST', timeout }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (d) => (text += d));
      res.on('end', () =>
        resolve({
          status: res.statusCode,
          record: JSON.parse(text),
          ms: performance.now() - started,
        }),
      );
    });
    req.on('timeout', () => req.destroy(new Error(`${path} did not answer within ${timeout} ms`)));
    req.on('error', reject);
    req.end(JSON.stringify(body));
  });
}

function startPeers(args, env = process.env) {
  return startGroup('/usr/bin/python3', [join(here, 'fixtures/bounded/peers.py'), ...args], {
    name: `peers ${args[0]}`,
    env,
  });
}

/** The JSON line a peers run prints once it is up. */
function ready(group) {
  return waitFor(
    () => {
      if (!group.running) throw new Error(`the peers ended\n${group.log()}`);
      const line = group.out.stdout.split('\n').find((l) => l.startsWith('{'));
      return line && JSON.parse(line);
    },
    { timeout: 60_000, what: 'the private buses and mocks' },
  );
}

describe('bounded under faults in the real shell', { timeout: 400_000 }, () => {
  let home;
  let peers;
  let player;
  let driver;
  let session;
  let stall;
  let stallUrl;
  let socket;
  const assetPath = () => join(home.home, 'docs', 'note.txt');

  before(async () => {
    home = new TempHome('bounded');
    peers = startPeers(['system', home.dir]);
    const addresses = await ready(peers);
    mkdirSync(dirname(assetPath()), { recursive: true });
    writeFileSync(assetPath(), 'an asset file');

    // Answers a head and half a body, then nothing: the connection stays open.
    stall = createServer((req, res) => {
      res.writeHead(200, { 'content-type': 'text/plain', 'content-length': '1000' });
      res.write('x'.repeat(500));
    });
    const port = await freePort();
    await new Promise((r) => stall.listen(port, '127.0.0.1', r));
    stallUrl = `http://127.0.0.1:${port}/stall`;

    driver = await Driver.start(
      home.env({
        DBUS_SYSTEM_BUS_ADDRESS: addresses.system,
        DEVODIZ_TEST_BACKLIGHT_DIR: addresses.backlight,
      }),
    );
    session = await driver.newSession();
    await session.waitForApp();
    // The player joins the session bus the shell was given for this run.
    const shellEnv = readFileSync(`/proc/${session.shellPid}/environ`, 'utf8').split('\0');
    const sessionBus = shellEnv.find((v) => v.startsWith('DBUS_SESSION_BUS_ADDRESS='));
    assert.ok(sessionBus, 'the shell has no session bus');
    player = startPeers(['player'], {
      ...process.env,
      DBUS_SESSION_BUS_ADDRESS: sessionBus.slice('DBUS_SESSION_BUS_ADDRESS='.length),
    });
    await ready(player);
    socket = join(home.runtime, 'tarni', 'shell.sock');
    await waitFor(() => existsSync(socket), { what: 'shell.sock' });
  });

  after(async () => {
    await session?.delete().catch(() => {});
    await driver?.stop();
    stall?.closeAllConnections?.();
    await new Promise((r) => (stall ? stall.close(r) : r()));
    await player?.stop();
    await peers?.stop();
    home?.cleanup();
  });

  /** Every probe once, one after the other; each answer checked, each time taken. */
  async function probe() {
    const times = {};
    const brightness = await post(socket, '/display/get_brightness');
    assert.deepEqual(brightness.record, {
      data: { level: 30 },
      message: 'Brightness: 30%',
      success: true,
    });
    times.brightness = brightness.ms;
    const bluetooth = await post(socket, '/bluetooth/status');
    assert.equal(bluetooth.record.success, true, JSON.stringify(bluetooth.record));
    times.bluetooth = bluetooth.ms;
    const wifi = await post(socket, '/network/wifi_status');
    assert.equal(wifi.record.success, true, JSON.stringify(wifi.record));
    times.wifi = wifi.ms;
    const page = await session.exec(async (path) => {
      const timed = async (url) => {
        const started = performance.now();
        const res = await fetch(url);
        const text = await res.text();
        return { ok: res.ok, length: text.length, text, ms: performance.now() - started };
      };
      const [index, asset] = await Promise.all([
        timed('devodiz://localhost/index.html'),
        timed('asset://localhost/' + encodeURIComponent(path)),
      ]);
      return { index: { ...index, text: undefined }, asset };
    }, assetPath());
    assert.ok(page.index.ok && page.index.length > 0, JSON.stringify(page.index));
    assert.equal(page.asset.text, 'an asset file');
    times.index = page.index.ms;
    times.asset = page.asset.ms;
    return times;
  }

  /** Starts `count` slow calls of each kind; resolves once they are under way. */
  async function load(count) {
    const media = [];
    for (let i = 0; i < count; i += 1) {
      // Left to end at their own deadline; the test does not wait for them.
      media.push(
        post(socket, '/audio/media_control', { action: 'play' }, 120_000).catch(() => null),
      );
    }
    const rids = await session.exec(
      async (url, n) => {
        const { invoke } = window.__DEVODIZ__;
        const ids = [];
        for (let i = 0; i < n; i += 1) {
          ids.push(await invoke('plugin:http|fetch', { clientConfig: { url } }));
        }
        return ids;
      },
      stallUrl,
      count,
    );
    await sleep(1_000); // the calls reach their peers
    return { media, rids };
  }

  it('answers device commands and pages as when idle while slow peers hold their own lanes', async () => {
    const idle = await probe();
    for (const count of [8, 32]) {
      const { rids } = await load(count);
      const busy = await probe();
      for (const [what, ms] of Object.entries(busy)) {
        assert.ok(
          ms < idle[what] + slack,
          `${what} took ${ms.toFixed(0)} ms with ${count} slow calls in flight, ` +
            `${idle[what].toFixed(0)} ms idle`,
        );
      }
      // The desktop comes back after a reload while the transfers still hang.
      await session.reload();
      // The script is in before the first render: on a loaded machine that can come later.
      await waitFor(
        () => session.exec(() => (document.getElementById('root')?.childElementCount ?? 0) > 0),
        { timeout: 20_000, what: 'the reloaded page rendered' },
      );
      await session
        .exec(async (ids) => {
          for (const rid of ids) {
            await window.__DEVODIZ__.invoke('plugin:http|fetch_cancel', { rid }).catch(() => {});
          }
        }, rids)
        .catch(() => {});
    }
  });

  it('rejects whole-file reads it cannot bound, with a clear text and no memory taken', async () => {
    const big = join(home.home, 'docs', 'big.bin');
    const fd = openSync(big, 'w');
    ftruncateSync(fd, 64 * MiB); // sparse: nothing is written
    closeSync(fd);
    const fifo = join(home.home, 'docs', 'pipe');
    execFileSync('mkfifo', [fifo]);
    const docs = join(home.home, 'docs');

    const before = rss(session.shellPid);
    const reads = await session.exec(
      async (paths) => {
        const { invoke } = window.__DEVODIZ__;
        const out = {};
        for (const [name, path] of Object.entries(paths)) {
          out[name] = await invoke('plugin:fs|read_file', { path }).then(
            (v) => ({ value: typeof v }),
            (e) => ({ error: String(e?.message ?? e) }),
          );
        }
        return out;
      },
      { big, zero: '/dev/zero', fifo, dir: docs },
    );
    const prefix = (path) => `failed to read the file ${path}: `;
    assert.deepEqual(reads, {
      big: {
        error: prefix(big) + 'it is 67108864 bytes, more than the limit of 33554432 bytes (32 MiB)',
      },
      zero: { error: prefix('/dev/zero') + 'it is not a regular file' },
      fifo: { error: prefix(fifo) + 'it is not a regular file' },
      dir: { error: prefix(docs) + 'it is a directory' },
    });
    assert.ok(
      rss(session.shellPid) - before < 64 * 1024 * 1024,
      `RSS grew by ${((rss(session.shellPid) - before) / 1048576).toFixed(0)} MiB`,
    );
  });

  it("answers the app's own pages at once while asset reads wait on a dead mount", async (t) => {
    if (process.getuid?.() !== 0 || !existsSync('/dev/fuse')) {
      t.skip('mounting a file system that never answers needs root and /dev/fuse');
      return;
    }
    const mount = join(home.home, 'net');
    mkdirSync(mount, { recursive: true });
    const hung = startGroup(
      '/usr/bin/python3',
      [join(here, 'fixtures/bounded/hung_mount.py'), mount],
      {
        name: 'hung mount',
      },
    );
    try {
      await waitFor(
        () => {
          if (!hung.running) throw new Error(`the hung mount ended\n${hung.log()}`);
          return hung.out.stdout.includes('mounted');
        },
        { what: 'the hung mount' },
      );
      // Three previews whose files never come, then the desktop's own page as a lazy chunk
      // would load it.
      const index = await session.exec(async (dir) => {
        for (let i = 0; i < 3; i += 1) {
          fetch('asset://localhost/' + encodeURIComponent(`${dir}/preview-${i}.png`)).catch(
            () => {},
          );
        }
        await new Promise((r) => setTimeout(r, 500));
        const started = performance.now();
        const answered = fetch('devodiz://localhost/index.html').then(async (res) => ({
          ok: res.ok,
          length: (await res.text()).length,
        }));
        const late = new Promise((r) => setTimeout(() => r({ ok: false, late: true }), 5_000));
        return { ...(await Promise.race([answered, late])), ms: performance.now() - started };
      }, mount);
      assert.ok(index.ok && index.length > 0, JSON.stringify(index));
      assert.ok(index.ms < 1_000, `the app's page took ${index.ms.toFixed(0)} ms`);
    } finally {
      await hung.stop(); // its device closes: the waiting reads fail
      try {
        execFileSync('umount', ['-l', mount]);
      } catch {
        // already gone with its server
      }
    }
  });

  it('reads a file just under the limit whole, its memory bounded', async () => {
    const size = 31 * MiB;
    const path = join(home.home, 'docs', 'large.bin');
    const bytes = randomBytes(size);
    writeFileSync(path, bytes);
    // Settled first: the memory a page load or an earlier test freed is not this read's.
    await sleep(1_000);
    writeFileSync(`/proc/${session.shellPid}/clear_refs`, '5'); // the peak starts again from now
    const idle = rss(session.shellPid);
    const read = await session.exec(async (file) => {
      const text = await window.__DEVODIZ__.invoke('plugin:fs|read_file', { path: file });
      const raw = atob(text);
      const view = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; i += 1) view[i] = raw.charCodeAt(i);
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', view));
      return {
        length: view.length,
        sha: [...digest].map((b) => b.toString(16).padStart(2, '0')).join(''),
      };
    }, path);
    const peak = peakRss(session.shellPid);
    assert.deepEqual(read, { length: size, sha: createHash('sha256').update(bytes).digest('hex') });
    // The shell holds the answer's text (4/3 of the size) and the engine's copies of one piece
    // of it at a time (about twice the size in all, measured); handed over whole, the engine's
    // copies of the text took it past six times the size.
    assert.ok(
      peak - idle < 3 * size,
      `a read of ${size / MiB} MiB took the shell from ${(idle / MiB).toFixed(0)} to ` +
        `${(peak / MiB).toFixed(0)} MiB at its peak`,
    );
  });

  it('hands long answers over whole, characters and all, and several at once', async () => {
    // Text of two-, three- and four-byte characters, so some of the answer's pieces would end
    // inside one if they were cut by bytes alone.
    const text = 'aé€😀'.repeat(300_000);
    const path = join(home.home, 'docs', 'wide.txt');
    writeFileSync(path, text);
    const got = await session.exec(async (file) => {
      const { invoke } = window.__DEVODIZ__;
      const reads = await Promise.all([
        invoke('plugin:fs|read_text_file', { path: file }),
        invoke('plugin:fs|read_text_file', { path: file }),
        invoke('plugin:fs|read_file', { path: file }),
      ]);
      return { texts: reads.slice(0, 2), base64: reads[2] };
    }, path);
    assert.equal(got.texts[0].length, text.length);
    assert.ok(
      got.texts.every((t) => t === text),
      'a text read came back changed',
    );
    assert.equal(got.base64, Buffer.from(text).toString('base64'));
  });

  it("closes a page's agent forwards when the page reloads", async () => {
    // An agent that takes every connection and never answers; only the forwards this test
    // makes are counted (the desktop asks the agent things of its own).
    const agentSocket = join(home.runtime, 'tarni', 'tarni.sock');
    const open = new Set();
    const all = new Set();
    const hung = createNetServer((conn) => {
      all.add(conn);
      let head = '';
      conn.on('data', (d) => {
        head += d;
        if (head.includes('/e2e-hang') && !conn.counted) {
          conn.counted = true;
          open.add(conn);
        }
      });
      conn.on('close', () => {
        open.delete(conn);
        all.delete(conn);
      });
      conn.on('error', () => {});
    });
    await new Promise((r) => hung.listen(agentSocket, r));
    try {
      await session.exec((n) => {
        window.__e2eForwards = [];
        for (let i = 0; i < n; i += 1) {
          window.__e2eForwards.push(
            window.__DEVODIZ__
              .invoke('proxy_http_request', {
                method: 'GET',
                endpoint: `/e2e-hang/${i}`,
                body: null,
              })
              .catch(() => null),
          );
        }
      }, 20);
      await waitFor(() => open.size === 20, { what: '20 forwards at the hung agent' });
      await session.reload();
      // The forwards have no deadline of their own: only the page's end closes them.
      await waitFor(() => open.size === 0, {
        what: 'the forward connections closed with their page',
      }).catch(() => assert.fail(`${open.size} forward connections outlived their page`));
    } finally {
      for (const conn of all) conn.destroy();
      await new Promise((r) => hung.close(r));
    }
  });

  it('caps the output of run_command and answers once the shell has ended', async () => {
    // `yes` ends on its own once its output is cut; a background job that keeps the streams
    // open does not hold up the answer.
    const commands = await session.exec(async () => {
      const { invoke } = window.__DEVODIZ__;
      let started = performance.now();
      const yes = await invoke('run_command', { command: 'yes' });
      const yesMs = performance.now() - started;
      started = performance.now();
      const background = await invoke('run_command', { command: 'echo hi; sleep 30 &' });
      return {
        yesLength: yes.length,
        yesEnd: yes.slice(-40),
        yesMs,
        background,
        backgroundMs: performance.now() - started,
      };
    });
    assert.equal(commands.yesLength, 16 * 1024 * 1024 + '\n[output cut at 16 MiB]\n'.length);
    assert.ok(commands.yesEnd.endsWith('y\n\n[output cut at 16 MiB]\n'), commands.yesEnd);
    assert.equal(commands.background, 'hi\n');
    assert.ok(commands.backgroundMs < 5_000, `took ${commands.backgroundMs} ms`);
  });

  it('frees HTTP transfers that have no body to read, and all of a page on reload', async () => {
    // 200 answers without a body, then a reload: no transfer is left.
    const empty = createServer((req, res) => {
      res.writeHead(req.url === '/hang' ? 200 : 204);
      if (req.url !== '/hang') res.end();
      else res.write('x');
    });
    const port = await freePort();
    await new Promise((r) => empty.listen(port, '127.0.0.1', r));
    try {
      const left = await session.exec(async (base) => {
        const { invoke } = window.__DEVODIZ__;
        for (let i = 0; i < 200; i += 1) {
          const rid = await invoke('plugin:http|fetch', { clientConfig: { url: base + '/none' } });
          const head = await invoke('plugin:http|fetch_send', { rid });
          if (head.status !== 204) throw new Error(`status ${head.status}`);
        }
        // Two more whose bodies the page never reads: the reload takes them.
        for (let i = 0; i < 2; i += 1) {
          const rid = await invoke('plugin:http|fetch', { clientConfig: { url: base + '/hang' } });
          await invoke('plugin:http|fetch_send', { rid });
        }
        return invoke('test_http_transfers', {});
      }, `http://127.0.0.1:${port}`);
      assert.ok(left >= 2 && left < 10, `${left} transfers before the reload`);
      await session.reload();
      assert.equal(
        await session.exec(() => window.__DEVODIZ__.invoke('test_http_transfers', {})),
        0,
      );
    } finally {
      empty.closeAllConnections?.();
      await new Promise((r) => empty.close(r));
    }
  });
});
