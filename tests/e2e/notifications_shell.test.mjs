// Notifications from a real peer in the real shell: `notify-send` on the shell's own session
// bus reaches the shell's notification server, which forwards to the stand-in on its socket;
// the stand-in stores and announces the record, and the desktop shows it as a toast (the
// screenshot notification-toast.png). A normal toast leaves by itself about 5 s later and is
// marked read; a critical one stays; one with an action shows its button.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { sleep, startGroup, waitFor } from './lib/harness.mjs';
import { overSocket, startRealDesktop } from './lib/real-desktop.mjs';

// notify-send with an action waits for a signal this server never sends: it is ended here.
const NOTIFY_SEND_LIMIT_MS = 10_000;

describe('notifications from notify-send in the real shell', { timeout: 240_000 }, () => {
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
});
