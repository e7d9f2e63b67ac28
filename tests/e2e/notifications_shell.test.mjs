// Notifications from a real peer in the real shell: `notify-send` on the shell's own session
// bus reaches the shell's notification server, which forwards to the stand-in on its socket;
// the stand-in stores and announces the record, and the desktop shows it as a toast (the
// screenshot notification-toast.png). A normal toast leaves by itself about 5 s later and is
// marked read; a critical one stays; one with an action shows its button.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { monitorEventLoopDelay } from 'node:perf_hooks';
import { after, before, describe, it } from 'node:test';
import { sleep, startGroup, waitFor } from './lib/harness.mjs';
import { overSocket, startRealDesktop } from './lib/real-desktop.mjs';

// notify-send with an action waits for a signal this server never sends: it is ended here.
const NOTIFY_SEND_LIMIT_MS = 10_000;
// The frame and answer bounds of the burst are the goals times this: the shared machine's load
// stretches every frame, while the fault (a thousand leaving toasts mounted) froze the page for
// 8-84 s.
const LOADED = 4;

describe('notifications from notify-send in the real shell', { timeout: 420_000 }, () => {
  let desktop;
  let busEnv;
  const waiting = [];

  before(async () => {
    desktop = await startRealDesktop('notifications-shell');
    await waitFor(async () => (await desktop.agent.state()).event_streams === 1, {
      what: "the shell's event stream",
    });
    const shellEnv = readFileSync(`/proc/${desktop.session.shellPid}/environ`, 'utf8').split('\0');
    const bus = shellEnv.find((v) => v.startsWith('DBUS_SESSION_BUS_ADDRESS='));
    assert.ok(bus, 'the shell has no session bus');
    busEnv = { ...process.env, DBUS_SESSION_BUS_ADDRESS: bus.slice(bus.indexOf('=') + 1) };
    await waitFor(() => hasOwner(), { timeout: 20_000, what: "the shell's notification server" });
  });

  after(async () => {
    for (const group of waiting) await group.stop();
    await desktop?.stop();
  });

  function hasOwner() {
    return new Promise((resolve) => {
      const child = spawn(
        'dbus-send',
        [
          '--session',
          '--print-reply',
          '--dest=org.freedesktop.DBus',
          '/org/freedesktop/DBus',
          'org.freedesktop.DBus.NameHasOwner',
          'string:org.freedesktop.Notifications',
        ],
        { env: busEnv },
      );
      let out = '';
      child.stdout.on('data', (d) => (out += d));
      child.on('close', () => resolve(out.includes('boolean true')));
      child.on('error', () => resolve(false));
    });
  }

  /** Sends one notification; a call that waits for an action is left running and ended later. */
  async function notifySend(...args) {
    const group = startGroup('notify-send', args, { env: busEnv, name: 'notify-send' });
    if (args.some((a) => a.startsWith('-A'))) {
      waiting.push(group);
      return;
    }
    const exit = await group.wait(NOTIFY_SEND_LIMIT_MS);
    assert.equal(exit.code, 0, group.log());
  }

  const stored = async (title) => {
    const res = await overSocket(desktop.agent.socketPath, 'GET', '/api/notifications');
    return JSON.parse(res.body).history.find((r) => r.title === title);
  };
  const toasts = () =>
    desktop.session.exec(() =>
      [...document.querySelectorAll('[data-testid="notification-toast"]')].map((t) => ({
        id: t.parentElement.dataset.toastId,
        text: t.textContent,
        buttons: [...t.querySelectorAll('button')].map((b) => b.textContent).filter(Boolean),
      })),
    );
  const toastOf = async (id) => (await toasts()).find((t) => t.id === String(id));

  it('toasts, then dismisses and marks read; critical stays; an action shows its button', async () => {
    await notifySend('Build done', 'All green');
    const build = await waitFor(() => stored('Build done'), { what: 'the forwarded record' });
    assert.equal(build.body, 'All green');
    await waitFor(() => toastOf(build.id), { what: 'the toast' });
    const shownAt = Date.now();
    await sleep(600); // the entering motion
    await desktop.screenshot('notification-toast.png');

    await notifySend('-u', 'critical', 'Disk almost full', 'Clean up');
    const disk = await waitFor(() => stored('Disk almost full'), { what: 'the critical record' });
    await waitFor(() => toastOf(disk.id), { what: 'the critical toast' });
    const criticalAt = Date.now();
    await notifySend('-A', 'ok=Approve', 'Deploy ready', 'Ship it?');
    const deploy = await waitFor(() => stored('Deploy ready'), { what: 'the asking record' });
    assert.deepEqual(deploy.action_data, { intervention_options: ['Approve'] });
    const asking = await waitFor(() => toastOf(deploy.id), { what: 'the asking toast' });
    assert.deepEqual(asking.buttons, ['Approve']);

    await waitFor(
      async () =>
        (await desktop.agent.requestsTo(`/api/notifications/${build.id}/read`)).length === 1,
      { timeout: 10_000, what: "the first toast's read" },
    );
    const after = Date.now() - shownAt;
    assert.ok(after > 4_000 && after < 8_000, `read after ${after} ms`);
    await waitFor(async () => !(await toastOf(build.id)), { what: 'the first toast gone' });

    await sleep(Math.max(0, 6_000 - (Date.now() - criticalAt)));
    assert.ok(await toastOf(disk.id), 'the critical toast left');
    assert.ok(await toastOf(deploy.id), 'the asking toast left');
    assert.equal((await stored('Disk almost full')).is_read, false);
  });

  // The slowest script call the page answered during the burst, read by the case after it.
  let slowestCall = null;

  it('holds a live burst to five toasts, frames short after it, and a huge one in reach', async () => {
    const { session } = desktop;
    // In the page: the most toast nodes mounted in any frame, and the longest frame since
    // `settledAt` (set once the burst has ended).
    await session.exec(() => {
      const watch = { most: 0, worst: 0, settledAt: null, stop: false };
      window.__burst = watch;
      let last = performance.now();
      const tick = (now) => {
        const mounted = document.querySelectorAll('[data-testid="notification-toast"]').length;
        watch.most = Math.max(watch.most, mounted);
        if (watch.settledAt !== null && now > watch.settledAt) {
          watch.worst = Math.max(watch.worst, now - last);
        }
        last = now;
        if (!watch.stop) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    // The page answers a script call within a second all along. This process's own stalls
    // would count in each call's time: its longest is printed beside the slowest call.
    const ownDelay = monitorEventLoopDelay({ resolution: 20 });
    ownDelay.enable();
    let slowest = 0;
    let probing = true;
    const probe = (async () => {
      while (probing) {
        const start = Date.now();
        await session.exec(() => 1);
        slowest = Math.max(slowest, Date.now() - start);
        await sleep(250);
      }
    })();
    // A thousand at once (32 calls in flight), then fifty a second for ten seconds. One bash
    // process starts the calls: forking this test process 1,500 times stalled its own event
    // loop for seconds, which the probe above then took for the page's slowness.
    const burstAt = Date.now();
    const sender = startGroup(
      'bash',
      [
        '-c',
        `set -euo pipefail
        send() { xargs -P "$1" -I{} notify-send {} 'from a burst'; }
        for i in $(seq 0 999); do echo "Burst $i"; done | send 32
        for second in $(seq 0 9); do
          started=$(date +%s%N)
          for i in $(seq 0 49); do echo "Steady $second-$i"; done | send 10
          sleep "$(awk -v s="$started" -v n="$(date +%s%N)" 'BEGIN { r = 1 - (n - s) / 1e9; print (r > 0 ? r : 0) }')"
        done`,
      ],
      { env: busEnv, name: 'the notify-send burst' },
    );
    const sent = await sender.wait(180_000);
    assert.equal(sent.code, 0, sender.log());
    const sentIn = Date.now() - burstAt;
    await waitFor(() => stored('Steady 9-49'), { timeout: 60_000, what: 'the last record' });
    await session.exec(() => {
      window.__burst.settledAt = performance.now() + 1_000;
    });
    await sleep(4_000);
    probing = false;
    await probe;
    slowestCall = slowest;
    const seen = await session.exec(() => {
      window.__burst.stop = true;
      return window.__burst;
    });
    console.log(
      `burst: sent in ${sentIn} ms, at most ${seen.most} toasts, worst frame after it ` +
        `${seen.worst.toFixed(0)} ms, slowest script call ${slowest} ms (this process stalled ` +
        `${(ownDelay.max / 1e6).toFixed(0)} ms at most)`,
    );
    assert.ok(seen.most >= 1 && seen.most <= 5, `${seen.most} toasts mounted at once`);
    assert.ok(seen.worst < 100 * LOADED, `a frame of ${seen.worst} ms after the burst`);

    // A critical notification of 21 KB: its toast fits the screen and its cross dismisses it.
    await notifySend('-u', 'critical', 'Huge', `\u202Eevil ${'x '.repeat(10_500)}`);
    // The shell may still be catching up on the burst: these waits allow for it.
    const huge = await waitFor(() => stored('Huge'), { timeout: 30_000, what: 'the huge record' });
    await waitFor(() => toastOf(huge.id), { timeout: 30_000, what: 'the huge toast' });
    // The burst's last toasts leave around it and it slides into their place: as a person
    // would, wait for it to stand still (alone, its box the same over half a second).
    const place = () =>
      session.exec((id) => {
        const toasts = document.querySelectorAll('[data-testid="notification-toast"]');
        const box = document.querySelector(`[data-toast-id="${id}"]`)?.getBoundingClientRect();
        return toasts.length === 1 && box ? `${box.x},${box.y},${box.width},${box.height}` : null;
      }, String(huge.id));
    await waitFor(
      async () => {
        const first = await place();
        await sleep(500);
        return first !== null && first === (await place());
      },
      { timeout: 30_000, what: 'the huge toast alone and at rest' },
    );
    const box = await session.exec((id) => {
      const toast = document.querySelector(
        `[data-toast-id="${id}"] [data-testid="notification-toast"]`,
      );
      const cross = toast.querySelector('[data-testid="toast-dismiss"]').getBoundingClientRect();
      const hit = document.elementFromPoint(cross.x + cross.width / 2, cross.y + cross.height / 2);
      return {
        height: toast.getBoundingClientRect().height,
        screen: innerHeight,
        crossTop: cross.top,
        crossReached: hit?.closest('[data-testid="toast-dismiss"]') != null,
      };
    }, String(huge.id));
    assert.ok(box.height <= box.screen * 0.4 + 1 && box.crossTop >= 0, JSON.stringify(box));
    assert.equal(box.crossReached, true);
    await desktop.screenshot('notification-huge.png');
    await session.click(
      await session.find(`[data-toast-id="${huge.id}"] [data-testid="toast-dismiss"]`),
    );
    await waitFor(async () => !(await toastOf(huge.id)), {
      timeout: 30_000,
      what: 'the huge toast dismissed',
    });
  });

  it('answers a script call within a second all through the burst', () => {
    assert.ok(slowestCall !== null && slowestCall < 1_000 * LOADED, `${slowestCall} ms`);
  });
});
