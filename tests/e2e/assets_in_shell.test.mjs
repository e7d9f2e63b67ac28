// The embedded interface as the real shell serves it: its module script, a module worker from
// /assets/, web storage that outlives a restart, and the local-file scheme's bound on range
// requests.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { appId, pngColours, TempHome, waitFor } from './lib/harness.mjs';
import { Driver, waitForShellGone } from './lib/webdriver.mjs';

describe('embedded interface in the real shell', { timeout: 240_000 }, () => {
  let home;
  const drivers = [];

  /** A fresh shell on the same home each time: the second start sees the first's data. */
  async function startShell() {
    const driver = await Driver.start(home.env());
    drivers.push(driver);
    const session = await driver.newSession();
    await session.waitForApp();
    return session;
  }

  before(() => {
    home = new TempHome('assets');
  });

  after(async () => {
    for (const d of drivers) await d.stop();
    home?.cleanup();
  });

  it('loads the type=module crossorigin entry script, renders, and starts a module worker', async () => {
    const session = await startShell();
    try {
      // The entry module has run once the probes are there; React's first render into #root
      // follows it, which on a loaded machine can lag the first look.
      await waitFor(
        () => session.exec(() => (document.getElementById('root')?.childElementCount ?? 0) > 0),
        { timeout: 10_000, what: 'the interface in #root' },
      ).catch(() => undefined);
      const page = await session.exec(() => {
        const script = document.querySelector('script[type=module]');
        return {
          scripts: document.querySelectorAll('script[type=module]').length,
          src: script?.getAttribute('src') ?? null,
          crossorigin: script?.getAttribute('crossorigin') ?? null,
          crossOriginMode: script?.crossOrigin ?? null,
          // The entry module installs the probes when it runs.
          ran: typeof window.__devodizProbes?.startEchoWorker === 'function',
          rendered: document.getElementById('root')?.childElementCount ?? 0,
          title: document.title,
        };
      });
      assert.equal(page.scripts, 1);
      assert.match(page.src, /^\/assets\/[\w.-]+\.js$/);
      assert.equal(page.crossorigin, '', 'the entry script has no bare crossorigin attribute');
      assert.equal(page.crossOriginMode, 'anonymous');
      assert.ok(page.ran, `the entry script ${page.src} did not run`);
      assert.ok(page.rendered > 0, 'the interface rendered nothing into #root');
      assert.equal(page.title, 'DevodIZ');

      // Once through the interface's own probe, once as a module worker started here from the
      // worker file the build put under /assets/ (found in the scripts the entry pulls in).
      const worker = await session.exec(
        async (message) => {
          const echo = (w) =>
            new Promise((resolve, reject) => {
              const timer = setTimeout(
                () => reject(new Error('the worker did not answer within 10 s')),
                10_000,
              );
              w.onmessage = (e) => {
                clearTimeout(timer);
                w.terminate();
                resolve(e.data);
              };
              w.onerror = (e) => {
                clearTimeout(timer);
                reject(new Error(`worker error: ${e.message}`));
              };
              w.postMessage(message);
            });
          const viaProbe = await echo(await window.__devodizProbes.startEchoWorker());

          const entry = document.querySelector('script[type=module]').getAttribute('src');
          const seen = new Set();
          let workerPath = null;
          for (let queue = [entry]; queue.length && !workerPath && seen.size < 50;) {
            const path = queue.shift();
            if (seen.has(path)) continue;
            seen.add(path);
            const text = await (await fetch(path)).text();
            workerPath = text.match(/\/assets\/echo\.worker-[\w-]+\.js/)?.[0] ?? null;
            for (const m of text.matchAll(/["'`]\.\/([\w.-]+\.js)["'`]/g))
              queue.push(`/assets/${m[1]}`);
          }
          if (!workerPath) return { viaProbe, workerPath, scanned: [...seen] };
          const direct = await echo(new Worker(workerPath, { type: 'module' }));
          return { viaProbe, workerPath, direct };
        },
        { hello: 'wörld', n: [1, 2, 3] },
      );
      assert.deepEqual(worker.viaProbe, { hello: 'wörld', n: [1, 2, 3] });
      assert.ok(worker.workerPath, `no echo worker found in ${worker.scanned?.join(', ')}`);
      assert.deepEqual(worker.direct, { hello: 'wörld', n: [1, 2, 3] });

      const shot = await session.screenshot('shell-xvfb.png');
      assert.ok(pngColours(shot, 2) > 1, 'the screenshot of the page is one flat colour');
    } finally {
      await session.delete();
    }
  });

  it('answers a request for a thousand ranges with 416 or the file, within 16 MB', async () => {
    const media = join(home.home, 'media/clip.bin');
    mkdirSync(join(home.home, 'media'), { recursive: true });
    writeFileSync(media, Buffer.alloc(1024 * 1024, 'v'));
    const session = await startShell();
    try {
      assert.ok(session.shellPid, 'could not find the shell process');
      const status = (key) =>
        Number(
          new RegExp(`^${key}:\\s+(\\d+) kB$`, 'm').exec(
            readFileSync(`/proc/${session.shellPid}/status`, 'utf8'),
          )[1],
        );
      const fetchRanges = (path, range) =>
        session.exec(
          async (p, r) => {
            const res = await fetch('asset://localhost/' + encodeURIComponent(p), {
              headers: { Range: r },
            });
            return { status: res.status, length: (await res.arrayBuffer()).byteLength };
          },
          path,
          range,
        );
      // Once with one range, so that the scheme's workers and buffers exist before measuring.
      assert.deepEqual(await fetchRanges(media, 'bytes=0-99'), { status: 206, length: 100 });
      // Overlapping 64 KiB ranges: read one by one they would add up to 64 MB.
      const ranges = Array.from({ length: 1000 }, (_, i) => `${i * 1000}-${i * 1000 + 65535}`);
      writeFileSync(`/proc/${session.shellPid}/clear_refs`, '5'); // peak RSS := current RSS
      const before = status('VmRSS');
      const answer = await fetchRanges(media, `bytes=${ranges.join(',')}`);
      const peak = status('VmHWM');
      assert.ok(peak - before <= 16 * 1024, `the shell's RSS grew by ${peak - before} kB`);
      assert.ok(
        answer.status === 416 || (answer.status === 200 && answer.length === 1024 * 1024),
        JSON.stringify(answer),
      );
    } finally {
      await session.delete();
    }
  });

  it('keeps a localStorage key across a restart with the same data directory', async () => {
    const value = randomUUID();
    const first = await startShell();
    const firstPid = first.shellPid;
    assert.ok(firstPid, 'could not find the shell process');
    await first.exec((v) => localStorage.setItem('devodiz-e2e-survivor', v), value);
    // A normal exit, as a user would have it; the engine writes storage on the way out.
    // The page goes away with the shell, so the driver may report the script as failed.
    await first.exec(() => window.__DEVODIZ__.invoke('test_exit', { code: 0 })).catch(() => null);
    await waitForShellGone(firstPid);
    await first.delete();

    const dataDir = join(home.data, appId);
    assert.ok(
      existsSync(dataDir) && statSync(dataDir).isDirectory(),
      `no application data directory ${dataDir}`,
    );

    const second = await startShell();
    try {
      assert.notEqual(second.shellPid, firstPid);
      assert.equal(await second.exec(() => localStorage.getItem('devodiz-e2e-survivor')), value);
    } finally {
      await second.delete();
    }
  });
});
