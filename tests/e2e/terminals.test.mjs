// Terminal sessions of the real shell with a real bash, as the page receives them, on a private
// Xvfb display: a flood reaches the page whole and in order with the shell's memory bounded,
// after Ctrl+C no more than the shell's undelivered output arrives, and a large paste never
// holds up the main thread.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { sleep, TempHome, waitFor } from './lib/harness.mjs';
import {
  countBetween,
  expectedHash,
  installTap,
  readTap,
  residentBytes,
  settle,
} from './lib/terminal-tap.mjs';
import { Driver } from './lib/webdriver.mjs';

const MiB = 1024 * 1024;

describe('terminal sessions of the real shell', { timeout: 400_000 }, () => {
  let home;
  let driver;
  let session;
  let nextId = 1;

  before(async () => {
    home = new TempHome('terminals');
    writeFileSync(join(home.home, '.bash_profile'), "PS1='$ '\n");
    driver = await Driver.start(home.env({ SHELL: '/bin/bash' }));
    session = await driver.newSession();
    await session.waitForApp();
    assert.ok(session.shellPid, 'the shell process was found');
  });

  after(async () => {
    await session?.delete();
    await driver?.stop();
    home?.cleanup();
  });

  /** A new session with the tap on it, its shell ready for commands. */
  async function open() {
    const id = 900 + nextId++;
    await installTap(session, id);
    assert.deepEqual(await settle(session, 'pty_spawn', { id, cols: 120, rows: 40 }), {
      value: null,
    });
    await write(id, 'echo READY$((40+2))\n');
    await waitFor(async () => (await readTap(session)).tail.includes('READY42'), {
      timeout: 20_000,
      what: 'the session to start',
    });
    return id;
  }

  const write = async (id, data) => {
    const answer = await settle(session, 'pty_write', { id, data });
    assert.deepEqual(answer, { value: null });
  };

  it('delivers 200 MiB of output whole and in order while the shell stays within 64 MiB', async () => {
    const id = await open();
    const total = 200 * MiB;
    const baseline = residentBytes(session.shellPid);
    let peak = baseline;
    const sampler = setInterval(() => {
      peak = Math.max(peak, residentBytes(session.shellPid));
    }, 50);
    try {
      await write(
        id,
        `stty raw -echo; printf '\\002'; yes | head -c ${total}; printf '\\003'; stty sane\n`,
      );
      await waitFor(async () => (await readTap(session)).state === 2, {
        timeout: 240_000,
        interval: 250,
        what: 'the end of the flood',
      });
    } finally {
      clearInterval(sampler);
    }
    const tap = await readTap(session);
    assert.equal(tap.count, total);
    assert.equal(tap.hash, expectedHash('y\n', total / 2), 'the bytes came out of order');
    assert.ok(
      peak - baseline < 64 * MiB,
      `the shell grew by ${((peak - baseline) / MiB).toFixed(1)} MiB`,
    );
    const seconds = (tap.endedAt - tap.startedAt) / 1000;
    console.log(
      `200 MiB reached the page in ${seconds.toFixed(2)} s (${(total / 1e6 / seconds).toFixed(1)} MB/s), ` +
        `${tap.events} events of up to ${tap.largest} characters; ` +
        `the shell grew by ${((peak - baseline) / MiB).toFixed(1)} MiB`,
    );
    await settle(session, 'pty_kill', { id });
  });

  it('stops a flood on Ctrl+C: no more than the undelivered output arrives after it', async () => {
    const id = await open();
    await write(id, 'yes\n');
    await waitFor(async () => (await readTap(session)).events > 200, {
      timeout: 30_000,
      what: 'the flood',
    });
    // Once the shell has taken Ctrl+C, what still arrives is what it had read and not yet
    // delivered: at most its window of undelivered output (8 MiB), one gathered event (1 MiB)
    // and what the terminal itself held (far under 1 MiB), whatever the machine's load.
    // Without the window it would be the flood's whole backlog. The time it takes to drain is
    // printed, not asserted: it grows with the load.
    const { at, received } = await session.exec((sessionId) => {
      const taken = () => ({ at: Date.now(), received: window.__ptyTap.received });
      return window.__DEVODIZ__.invoke('pty_write', { id: sessionId, data: '\x03' }).then(taken);
    }, id);
    await sleep(3_000);
    await write(id, 'echo DONE$((1+1))\n');
    await waitFor(async () => (await readTap(session)).tail.includes('DONE2'), {
      timeout: 20_000,
      what: 'the prompt after Ctrl+C',
    });
    const tap = await readTap(session);
    const after = tap.receivedAtLastY - received;
    console.log(`after Ctrl+C: ${(after / MiB).toFixed(2)} MiB more in ${tap.lastY - at} ms`);
    assert.ok(after <= 10 * MiB, `${after} characters arrived after Ctrl+C`);
    await settle(session, 'pty_kill', { id });
  });

  it('queues a 1 MiB paste for a program that is not reading without holding up the main thread', async () => {
    const id = await open();
    const line = 'abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-_\n';
    const paste = line.repeat(Math.ceil(MiB / line.length)).slice(0, MiB);
    assert.equal(paste.length, MiB);
    // Raw first: a canonical terminal would drop a line longer than its line buffer.
    await write(
      id,
      `stty raw -echo; echo RAW$((2+3)); sleep 5; head -c ${MiB} | md5sum; stty sane\n`,
    );
    await waitFor(async () => (await readTap(session)).tail.includes('RAW5'), {
      what: 'raw mode',
    });
    await settle(session, 'test_main_stall_probe', { action: 'start' });
    await sleep(200);
    // Made in the page (passed in from here, the text would also cross the driver's channel on
    // the main thread) and sent in pieces of 64 KiB: one bridge message of 1 MiB alone costs the
    // main thread tens of ms to decode, before the terminal code sees it.
    const answer = await session.exec(
      async (sessionId, unit, size) => {
        const text = unit.repeat(Math.ceil(size / unit.length)).slice(0, size);
        try {
          for (let at = 0; at < size; at += 65536) {
            await window.__DEVODIZ__.invoke('pty_write', {
              id: sessionId,
              data: text.slice(at, at + 65536),
            });
          }
          return { value: null };
        } catch (error) {
          return { error: String(error) };
        }
      },
      id,
      line,
      MiB,
    );
    await sleep(500);
    const { value: probe } = await settle(session, 'test_main_stall_probe', {
      action: 'stop',
    });
    assert.deepEqual(answer, { value: null });
    // A write that waited for the program on the main thread would hold it for 500 ms (it
    // polled that long per call while the program sleeps); the bound leaves room for a loaded
    // test machine, whose scheduling alone delayed a main-thread closure by 186 ms at a load
    // of 40 on eight cores.
    assert.ok(probe.worstMs < 350, `the main thread was held for ${probe.worstMs} ms`);
    const digest = createHash('md5').update(paste).digest('hex');
    await waitFor(async () => (await readTap(session)).tail.includes(digest), {
      timeout: 20_000,
      what: 'the digest of the paste',
    });
    await settle(session, 'pty_kill', { id });
  });

  it('keeps a large write and the small ones sent right behind it in order', async () => {
    // A message this large is decoded off the main thread; the small writes the page sends
    // before it is answered must still reach the program after it.
    const id = await open();
    const size = 256 * 1024;
    const small = ['<one>', '<two>', '<three>'];
    const total = size + small.join('').length;
    await write(id, `stty raw -echo; echo RAW$((2+3)); head -c ${total} | md5sum; stty sane\n`);
    await waitFor(async () => (await readTap(session)).tail.includes('RAW5'), {
      what: 'raw mode',
    });
    const answers = await session.exec(
      (sessionId, bytes, pieces) => {
        const large = 'x'.repeat(bytes - 1) + '|';
        const call = (data) =>
          window.__DEVODIZ__.invoke('pty_write', { id: sessionId, data }).then(
            () => 'ok',
            (error) => String(error),
          );
        return Promise.all([call(large), ...pieces.map(call)]);
      },
      id,
      size,
      small,
    );
    assert.deepEqual(answers, ['ok', 'ok', 'ok', 'ok']);
    const digest = createHash('md5')
      .update('x'.repeat(size - 1) + '|' + small.join(''))
      .digest('hex');
    await waitFor(async () => (await readTap(session)).tail.includes(digest), {
      timeout: 20_000,
      what: 'the digest of the writes in the order they were sent',
    });
    await settle(session, 'pty_kill', { id });
  });
  it("keeps a terminal's pace while the other window's page is busy", async () => {
    // Every window's page gets the output; only the page that started the session sets its
    // pace. While the second window's page is busy for 10 s, a flood held back by it would stop
    // once the undelivered window (8 MiB) is out; one that keeps its pace goes on past it. What
    // is counted is what the main page ran while the other page was busy, so a slow machine
    // only makes the figure smaller, never the verdict wrong: even a tenth of a quiet machine's
    // pace (100 MB/s) passes the window several times over in those seconds.
    const id = await open();
    const total = 50 * MiB;
    const undeliveredWindow = 8 * MiB;

    const mainHandle = await session.currentHandle();
    await settle(session, 'test_open_window', { label: 'second', url: 'index.html?screen=second' });
    let secondHandle = null;
    await waitFor(
      async () => (secondHandle = (await session.handles()).find((h) => h !== mainHandle)),
      { what: 'the second window' },
    );
    await session.switchTo(secondHandle);
    await session.waitForApp();
    // The spell and the flood start at set times of the machine's clock, a few seconds on, so
    // that no round trip of the driver's (slow on a loaded machine) comes between them; the
    // spell notes when it really began.
    const spell = await session.exec(() => {
      const from = Date.now() + 5_000;
      const until = from + 10_000;
      setTimeout(() => {
        window.__spellBegan = Date.now();
        while (Date.now() < until);
      }, from - Date.now());
      return { from, until };
    });
    await session.switchTo(mainHandle);
    await installTap(session, id);
    const sent = await session.exec(
      (sessionId, data) =>
        window.__DEVODIZ__.invoke('pty_write', { id: sessionId, data }).then(() => Date.now()),
      id,
      `stty raw -echo; while [ "$(date +%s%3N)" -lt ${spell.from + 200} ]; do sleep 0.05; done; ` +
        `printf '\\002'; yes | head -c 50M; printf '\\003'; stty sane\n`,
    );
    assert.ok(sent < spell.from, `the flood was sent ${sent - spell.from} ms into the busy spell`);
    await waitFor(async () => (await readTap(session)).state === 2, {
      timeout: 90_000,
      interval: 100,
      what: 'the end of the flood',
    });
    const tap = await readTap(session);
    assert.equal(tap.count, total);
    assert.equal(tap.hash, expectedHash('y\n', total / 2), 'the bytes came out of order');
    await session.switchTo(secondHandle);
    const began = await session.exec(() => window.__spellBegan);
    await session.switchTo(mainHandle);
    const during = countBetween(tap, began, spell.until);
    console.log(`${(during / MiB).toFixed(1)} MiB of 50 reached the page while the other was busy`);
    assert.ok(
      during > undeliveredWindow + MiB,
      `only ${during} characters reached the page while the other page was busy`,
    );
    await settle(session, 'pty_kill', { id });
  });
});
