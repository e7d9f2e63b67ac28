// The Control Center in the real shell, full screen at 1280 x 800, against real peers: a private
// system bus with NetworkManager (a Wi-Fi device on "Home", an open "Cafe" and a secured "Office"
// whose join fails as a wrong password) and BlueZ (one adapter, two devices), a backlight tree at
// 128 of 255, and the private sound server this suite runs under (scripts/with-sound-server).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startGroup, waitFor } from './lib/harness.mjs';
import { soundServerShell, startRealDesktop } from './lib/real-desktop.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const KEYS = { left: '\uE012', right: '\uE014', enter: '\uE007' };
// One poll period and a second for a busy machine: what the panel shows follows within it.
const ONE_POLL_MS = 6_000;
// A set reaches the device within this of the last change.
const SET_MS = 2_000;
// The adapter's power follows the switch within this.
const POWER_MS = 3_000;
// A Bluetooth scan takes its 5 s of discovery and the calls around it.
const SCAN_MS = 15_000;
const PASSWORD = 'hunter2-private';

/** The sink's volume in percent and whether it is muted, as pactl reports them. */
function sink() {
  const volume = execFileSync('pactl', ['get-sink-volume', '@DEFAULT_SINK@'], { encoding: 'utf8' });
  const mute = execFileSync('pactl', ['get-sink-mute', '@DEFAULT_SINK@'], { encoding: 'utf8' });
  return { level: Number(volume.match(/(\d+)%/)[1]), muted: /yes/.test(mute) };
}

describe('the Control Center in the real shell', { timeout: 240_000 }, () => {
  let work;
  let peers;
  let bus;
  let backlight;
  let desktop;
  let session;

  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'devodiz-controlcenter-'));
    peers = startGroup(
      '/usr/bin/python3',
      [join(here, 'fixtures/bounded/peers.py'), 'system', work, '128/255', '--networks'],
      { name: 'peers' },
    );
    const ready = await waitFor(
      () => {
        if (!peers.running) throw new Error(`the peers ended\n${peers.log()}`);
        const line = peers.out.stdout.split('\n').find((l) => l.startsWith('{'));
        return line && JSON.parse(line);
      },
      { timeout: 60_000, what: 'the private system bus and its mocks' },
    );
    bus = ready.system;
    backlight = join(ready.backlight, 'panel', 'brightness');
    execFileSync('pactl', ['set-sink-volume', '@DEFAULT_SINK@', '37%']);

    desktop = await startRealDesktop('controlcenter-shell', {
      // The shell's home is its own: ALSA reaches this suite's sound server through its socket.
      beforeShell: soundServerShell.prepare,
      env: {
        DBUS_SYSTEM_BUS_ADDRESS: bus,
        DEVODIZ_TEST_BACKLIGHT_DIR: ready.backlight,
        ...soundServerShell.env(),
      },
    });
    session = desktop.session;
    // Everything the page writes to its console from here on, for the password check.
    await session.exec(() => {
      window.__consoleLines = [];
      for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
        const original = console[level].bind(console);
        console[level] = (...args) => {
          window.__consoleLines.push(
            args.map((a) => (typeof a === 'string' ? a : JSON.stringify(a))).join(' '),
          );
          original(...args);
        };
      }
    });
  });

  after(async () => {
    await desktop?.stop();
    await peers?.stop();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  const text = (testId) =>
    session.exec(
      (id) => document.querySelector(`[data-testid="${id}"]`)?.textContent ?? null,
      testId,
    );
  const until = (fn, arg, what, timeout = 10_000) =>
    waitFor(() => session.exec(fn, arg), { timeout, interval: 100, what });
  const click = async (css) => session.click(await session.find(css));
  const keys = (list) =>
    session.perform([
      {
        type: 'key',
        id: 'keyboard',
        actions: list.flatMap((value) => [
          { type: 'keyDown', value },
          { type: 'keyUp', value },
        ]),
      },
    ]);
  /** Gives the slider the keyboard focus, as a Tab to it would, without moving it. */
  const focus = (css) => session.exec((c) => document.querySelector(c).focus(), css);
  const adapterPowered = () =>
    execFileSync(
      'busctl',
      ['--system', 'get-property', 'org.bluez', '/org/bluez/hci0', 'org.bluez.Adapter1', 'Powered'],
      { encoding: 'utf8', env: { ...process.env, DBUS_SYSTEM_BUS_ADDRESS: bus } },
    ).trim();

  it('opens from the chat bar on the device values and sets the brightness', async () => {
    // Every value the Display readout shows, from before the panel exists.
    await session.exec(() => {
      window.__displayLevels = [];
      new MutationObserver(() => {
        const shown = document.querySelector('[data-testid="level-Display"]')?.textContent;
        if (shown && window.__displayLevels.at(-1) !== shown) window.__displayLevels.push(shown);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await click('[title="Control Center"]');
    await until(
      () => document.querySelector('[data-testid="level-Display"]')?.textContent === '50%',
      null,
      'Display at the backlight level',
      ONE_POLL_MS,
    );
    assert.deepEqual(await session.exec(() => window.__displayLevels), ['70%', '50%']);
    assert.equal(await text('level-Volume'), `${sink().level}%`);
    assert.equal(await text('status-Wi-Fi'), 'Home');

    await click('[data-testid="tile-header-Wi-Fi"]');
    await until(
      () => {
        const rows = [...document.querySelectorAll('[data-testid="wifi-network"]')];
        return rows.length > 0 && rows.map((r) => r.textContent);
      },
      null,
      "the mock's networks",
      ONE_POLL_MS,
    ).then((rows) => assert.deepEqual(rows.slice().sort(), ['Cafe', 'Home', 'Office']));

    // From 50 down to 33 one key step at a time; the device ends on the last one.
    await focus('input[aria-label="Display"]');
    await keys(Array(17).fill(KEYS.left));
    assert.equal(await text('level-Display'), '33%');
    await waitFor(() => readFileSync(backlight, 'utf8').trim() === '84', {
      timeout: SET_MS,
      interval: 50,
      what: `raw level 84 (now ${readFileSync(backlight, 'utf8').trim()})`,
    });
    await desktop.screenshot('controlcenter-shell.png');
  });

  it('sets the sink to the last level of a drag', async () => {
    const slider = await session.find('input[aria-label="Volume"]');
    await session.drag(slider, 90, 0, 15);
    const shown = Number((await text('level-Volume')).replace('%', ''));
    await waitFor(() => sink().level === shown, {
      timeout: SET_MS,
      interval: 50,
      what: `the sink at ${shown}% (now ${sink().level}%)`,
    });
  });

  it('shows a wrong password under the form and keeps it out of every log', async () => {
    const office = await session.exec(() =>
      [...document.querySelectorAll('[data-testid="wifi-network"]')].findIndex(
        (r) => r.textContent === 'Office',
      ),
    );
    await click(`[data-testid="wifi-network"]:nth-child(${office + 1})`);
    await until(
      () =>
        (document.querySelector('[data-testid="join-form"]')?.textContent ?? '').includes(
          'Password for “Office”',
        ),
      null,
      'the password form',
    );
    const joinDisabled = () =>
      [...document.querySelectorAll('[data-testid="join-form"] button')].find((b) =>
        b.textContent.startsWith('Join'),
      ).disabled;
    assert.equal(await session.exec(joinDisabled), true);
    // The field has the focus: typed key by key, then Enter.
    await keys([...PASSWORD, KEYS.enter]);
    await until(
      () => document.querySelector('[data-testid="join-error"]')?.textContent,
      null,
      'the join error',
      30_000,
    ).then((error) => assert.equal(error, 'Wrong password for Office'));
    assert.equal(
      await session.exec(() => document.querySelector('input[type="password"]').value),
      PASSWORD,
    );

    const lines = await session.exec(() => window.__consoleLines);
    assert.ok(!lines.some((l) => l.includes(PASSWORD)), 'the password reached the page console');
    assert.ok(
      !desktop.driver.group.out.stderr.includes(PASSWORD) &&
        !desktop.driver.group.out.stdout.includes(PASSWORD),
      "the password reached the shell's output",
    );
  });

  it("lists the adapter's devices and switches its power", async () => {
    await click('[data-testid="tile-header-Bluetooth"]');
    const rows = await until(
      () => {
        const found = [...document.querySelectorAll('[data-testid="bluetooth-device"]')];
        return found.length > 0 && found.map((r) => r.textContent);
      },
      null,
      "the adapter's devices",
      SCAN_MS,
    );
    assert.deepEqual(rows.slice().sort(), [
      'Desk Speaker11:22:33:44:55:01',
      'Travel Mouse11:22:33:44:55:02',
    ]);
    assert.equal(adapterPowered(), 'b true');
    await click('[data-testid="tile-Bluetooth"] [role="switch"]');
    await waitFor(() => adapterPowered() === 'b false', {
      timeout: POWER_MS,
      interval: 100,
      what: 'the adapter powered off',
    });
    assert.equal(await text('status-Bluetooth'), 'Off');
  });

  it('shows a mute within one poll and the unmute after a move', async () => {
    execFileSync('pactl', ['set-sink-mute', '@DEFAULT_SINK@', '1']);
    await until(
      () => document.querySelector('[data-testid="icon-volume-x"]') !== null,
      null,
      'the muted icon',
      ONE_POLL_MS,
    );
    await focus('input[aria-label="Volume"]');
    await keys([KEYS.right]);
    await waitFor(() => !sink().muted, { timeout: SET_MS, interval: 50, what: 'the sink unmuted' });
    await until(
      () => document.querySelector('[data-testid="icon-volume-2"]') !== null,
      null,
      'the speaker icon',
      ONE_POLL_MS,
    );
  });
});
