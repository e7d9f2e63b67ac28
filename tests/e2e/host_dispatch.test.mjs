// The command dispatcher and the host commands of the real shell, driven through its bridge on
// a private Xvfb display: name matching, the decoding rules and their texts over all 81 names,
// where each mode runs, run_command, open_path and capture_screen.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { procStat, TempHome, waitFor } from './lib/harness.mjs';
import { Driver } from './lib/webdriver.mjs';

// The command table as the interface knows it: keys with their types, and the mode.
const text = 'text';
const opt = 'optionalText';
const commands = {
  capture_screen: ['S', { mode: text }],
  run_command: ['S', { command: text }],
  open_path: ['S', { path: text }],
  open_second_screen: ['S', {}],
  close_second_screen: ['S', {}],
  proxy_http_request: ['A', { method: text, endpoint: text, body: opt, requestId: opt }],
  proxy_http_stream: [
    'A',
    { method: text, endpoint: text, body: opt, streamId: opt, onChunk: 'channel' },
  ],
  cancel_http_stream: ['S', { streamId: text }],
  browser_create: [
    'A',
    { label: text, url: text, x: 'f64', y: 'f64', width: 'f64', height: 'f64' },
  ],
  browser_navigate: ['A', { label: text, url: text }],
  browser_read: ['A', { label: text }],
  browser_action: ['S', { label: text, action: 'json' }],
  browser_bounds: ['S', { label: text, x: 'f64', y: 'f64', width: 'f64', height: 'f64' }],
  browser_show: ['S', { label: text, visible: 'bool' }],
  browser_zoom: ['S', { label: text, factor: 'f64' }],
  browser_close: ['S', { label: text }],
  toplevel_list: ['S', {}],
  toplevel_activate: ['S', { id: 'u32' }],
  toplevel_minimize: ['S', { id: 'u32' }],
  toplevel_close: ['S', { id: 'u32' }],
  voice_init: ['S', { loadTts: 'bool' }],
  voice_start_listening: ['S', {}],
  voice_stop_listening: ['S', {}],
  voice_speak: ['S', { text, interrupt: 'bool' }],
  voice_stop_speaking: ['S', {}],
  voice_status: ['S', {}],
  voice_set_voice: ['S', { speakerId: 'i32', speed: 'f32' }],
  pty_spawn: ['S', { id: 'u32', cols: 'u16', rows: 'u16' }],
  pty_write: ['S', { id: 'u32', data: text }],
  pty_resize: ['S', { id: 'u32', cols: 'u16', rows: 'u16' }],
  pty_kill: ['S', { id: 'u32' }],
};
const deviceCommands = `wifi_status toggle_wifi list_networks connect_wifi disconnect_wifi
  forget_network network_info list_saved connection_test list_interfaces bluetooth_status
  toggle_bluetooth scan_bluetooth list_paired_devices connect_device disconnect_device pair_device
  remove_device device_info display_list_outputs display_set_scale display_set_resolution
  display_rotate_display display_toggle_output display_screen_off display_night_light
  display_set_layout display_get_brightness display_set_brightness window_list_windows
  window_focus_window window_close_window window_tile_window shutdown reboot logout lock
  audio_get_volume audio_set_volume audio_toggle_mute audio_get_mic_volume audio_set_mic_volume
  audio_toggle_mic_mute audio_list_sinks audio_list_sources audio_set_sink audio_set_source
  audio_media_control check_dependencies install_dependency`.split(/\s+/);
for (const name of deviceCommands) commands[name] = ['A', { args: 'json' }];

// A value of each type, and what the decoder hands the command for it.
const samples = {
  text: ['t', 't'],
  optionalText: [null, null],
  bool: [true, true],
  u32: [4294967295, 4294967295],
  u16: [65535, 65535],
  i32: [-2147483648, -2147483648],
  f32: [1.5, 1.5],
  f64: [2.25, 2.25],
  json: [{ nested: [1, null] }, { nested: [1, null] }],
};

/** Children of `pid` that are zombies (the harness's own readers skip them). */
function zombieChildren(pid) {
  return readdirSync('/proc')
    .filter((n) => /^\d+$/.test(n))
    .map((n) => procStat(Number(n)))
    .filter((p) => p && p.ppid === pid && p.state === 'Z');
}

const settle = (session, cmd, args) =>
  session.exec(
    (c, a) =>
      window.__DEVODIZ__.invoke(c, a).then(
        (value) => ({ value }),
        (error) => ({ error }),
      ),
    cmd,
    args,
  );

describe('dispatcher and host commands of the real shell', { timeout: 400_000 }, () => {
  let home;
  let driver;
  let session;
  let opened;

  before(async () => {
    home = new TempHome('dispatch');
    // An opener that stays busy for 5 s: open_path must answer before it ends and reap it.
    opened = join(home.dir, 'xdg-open.args');
    writeFileSync(
      join(home.bin, 'xdg-open'),
      `#!/bin/sh\nprintf '%s\\n' "$@" > '${opened}'\nsleep 5\n: > '${opened}.done'\n`,
      { mode: 0o755 },
    );
    driver = await Driver.start(home.env());
    session = await driver.newSession();
    await session.waitForApp();
  });

  after(async () => {
    await session
      ?.exec(() => window.__DEVODIZ__.invoke('test_dispatch_probe', { enabled: false }))
      .catch(() => {});
    await session?.delete();
    await driver?.stop();
    home?.cleanup();
  });

  it('matches names byte for byte', async () => {
    for (const name of ['Run_Command', 'run_command ', 'RUN_COMMAND', 'runcommand']) {
      assert.deepEqual(await settle(session, name, { command: 'true' }), {
        error: `Command ${name} not found`,
      });
    }
  });

  it('rejects a device command without its `args` key and runs it with null or {}', async () => {
    assert.deepEqual(await settle(session, 'wifi_status', {}), {
      error:
        'invalid args `args` for command `wifi_status`: command wifi_status missing required key args',
    });
    for (const args of [null, {}]) {
      const r = await settle(session, 'wifi_status', { args });
      // Either the network area answers or the build says it lacks it; never a decode error.
      assert.ok(!(r.error ?? '').startsWith('invalid args'), JSON.stringify(r));
      if (r.error) assert.equal(r.error, 'Command wifi_status is not available in this build');
    }
  });

  describe('with the dispatch probe on', () => {
    before(async () => {
      await session.exec(() => window.__DEVODIZ__.invoke('test_dispatch_probe', { enabled: true }));
    });
    after(async () => {
      await session.exec(() =>
        window.__DEVODIZ__.invoke('test_dispatch_probe', { enabled: false }),
      );
    });

    it('matches all 81 names, decodes every key, runs S on the main thread and A off it', async () => {
      assert.equal(Object.keys(commands).length, 81);
      const calls = Object.entries(commands).map(([name, [mode, keys]]) => {
        const args = {};
        const decoded = {};
        for (const [key, type] of Object.entries(keys)) {
          if (type === 'channel') continue;
          [args[key], decoded[key]] = samples[type];
        }
        return { name, mode, keys, args, decoded };
      });
      const answers = await session.exec(async (list) => {
        const { invoke, Channel } = window.__DEVODIZ__;
        const out = [];
        for (const c of list) {
          const args = { ...c.args, unknownKey: 'ignored' };
          let channelId = null;
          for (const [key, type] of Object.entries(c.keys)) {
            if (type === 'channel') {
              const ch = new Channel(() => {});
              args[key] = ch;
              channelId = ch.id;
            }
          }
          out.push(
            await invoke(c.name, args).then(
              (value) => ({ value, channelId }),
              (error) => ({ error }),
            ),
          );
        }
        return out;
      }, calls);
      calls.forEach((c, i) => {
        const a = answers[i];
        assert.ok(a.value, `${c.name}: ${JSON.stringify(a)}`);
        const expectArgs = { ...c.decoded };
        for (const [key, type] of Object.entries(c.keys)) {
          if (type === 'channel') expectArgs[key] = `channel:${a.channelId}`;
        }
        assert.deepEqual(
          a.value,
          { command: c.name, mode: c.mode, mainThread: c.mode === 'S', args: expectArgs },
          c.name,
        );
      });
    });

    it('rejects mistyped and out-of-range values before anything runs', async () => {
      // The page makes calls of its own (its health check among them), so only the calls of
      // this case are counted: each carries a tag the decoder ignores.
      const tag = 'rejected';
      const taggedRuns = async () =>
        (await session.exec(() => window.__DEVODIZ__.invoke('test_dispatch_probe', {}))).taggedRuns[
          tag
        ] ?? 0;
      const cases = [
        [
          'pty_write',
          { id: -1, data: 'x' },
          'invalid args `id` for command `pty_write`: invalid value: integer `-1`, expected u32',
        ],
        [
          'pty_write',
          { id: 1.5, data: 'x' },
          'invalid args `id` for command `pty_write`: invalid type: floating point `1.5`, expected u32',
        ],
        [
          'pty_resize',
          { id: 1, cols: 65536, rows: 1 },
          'invalid args `cols` for command `pty_resize`: invalid value: integer `65536`, expected u16',
        ],
        [
          'voice_init',
          { loadTts: 'yes' },
          'invalid args `loadTts` for command `voice_init`: invalid type: string "yes", expected a boolean',
        ],
        [
          'proxy_http_request',
          { method: 'GET' },
          'invalid args `endpoint` for command `proxy_http_request`: command proxy_http_request missing required key endpoint',
        ],
        [
          'proxy_http_stream',
          { method: 'GET', endpoint: '/x', onChunk: 'not a channel' },
          'invalid args `onChunk` for command `proxy_http_stream`: invalid value: expected a channel',
        ],
        [
          'capture_screen',
          {},
          'invalid args `mode` for command `capture_screen`: command capture_screen missing required key mode',
        ],
      ];
      for (const [name, args, error] of cases) {
        assert.deepEqual(
          await settle(session, name, { ...args, __probeTag: tag }),
          { error },
          name,
        );
      }
      assert.equal(await taggedRuns(), 0, 'a call that failed to decode ran');
      // Optional texts: absent when missing or null.
      const r = await settle(session, 'proxy_http_request', {
        method: 'GET',
        endpoint: '/x',
        body: null,
        __probeTag: tag,
      });
      assert.deepEqual(r.value.args, {
        method: 'GET',
        endpoint: '/x',
        body: null,
        requestId: null,
      });
      assert.equal(await taggedRuns(), 1, 'the tag counts a call that decodes');
    });

    it('lets two slow asynchronous calls finish independently', async () => {
      const order = await session.exec(async () => {
        const { invoke } = window.__DEVODIZ__;
        const done = [];
        const slow = invoke('browser_read', { label: 'slow', __probeDelayMs: 3000 }).then(() =>
          done.push('slow'),
        );
        const quick = invoke('browser_read', { label: 'quick', __probeDelayMs: 100 }).then(() =>
          done.push('quick'),
        );
        await Promise.all([slow, quick]);
        return done;
      });
      assert.deepEqual(order, ['quick', 'slow']);
    });
  });

  it('runs a command line and answers its standard output, then its standard error', async () => {
    const cases = [
      ['echo out; echo err 1>&2', 'out\nerr\n'],
      ['exit 3', ''],
      ['cat', ''],
      ["printf 'x\\377y'", 'x\uFFFDy'],
    ];
    for (const [command, expected] of cases) {
      assert.deepEqual(
        await settle(session, 'run_command', { command }),
        { value: expected },
        command,
      );
    }
    const missing = await settle(session, 'run_command', { command: 'devodiz-no-such-program' });
    assert.match(missing.value, /not found/);
  });

  it('drains a mebibyte on both streams of run_command', async () => {
    const r = await session.exec(async () => {
      const out = await window.__DEVODIZ__.invoke('run_command', {
        command:
          "head -c 1048576 /dev/zero | tr '\\0' e >&2; head -c 1048576 /dev/zero | tr '\\0' o",
      });
      const mib = 1 << 20;
      return {
        length: out.length,
        outPart: /^o+$/.test(out.slice(0, mib)),
        errPart: /^e+$/.test(out.slice(mib)),
      };
    });
    assert.deepEqual(r, { length: 2 << 20, outPart: true, errPart: true });
  });

  it('keeps the windows answering while a command line runs', async () => {
    const order = await session.exec(async () => {
      const { invoke } = window.__DEVODIZ__;
      const done = [];
      const slow = invoke('run_command', { command: 'sleep 2; echo slow' }).then((v) =>
        done.push(v.trim()),
      );
      await invoke('test_echo', { x: 1 }).then(() => done.push('echo'));
      await slow;
      return done;
    });
    assert.deepEqual(order, ['echo', 'slow']);
  });

  it('answers open_path at once and leaves no defunct opener', async () => {
    const path = join(home.dir, 'does not exist ; $(echo injected).txt');
    assert.deepEqual(await settle(session, 'open_path', { path }), { value: null });
    assert.equal(existsSync(`${opened}.done`), false, 'open_path waited for the opener');
    await waitFor(() => existsSync(`${opened}.done`), {
      timeout: 15_000,
      what: 'the opener to end',
    });
    assert.equal(readFileSync(opened, 'utf8'), `${path}\n`, 'the path reached the opener altered');
    await waitFor(() => session.shellPid && zombieChildren(session.shellPid).length === 0, {
      timeout: 5_000,
      what: 'no <defunct> child of the shell',
    });
  });

  it('always rejects capture_screen with its text', async () => {
    for (const mode of ['full', 'area']) {
      assert.deepEqual(await settle(session, 'capture_screen', { mode }), {
        error: 'Screen capture is only implemented for macOS so far',
      });
    }
  });
});

describe('run_command with an empty SHELL', { timeout: 200_000 }, () => {
  it('rejects with the system error', async () => {
    const home = new TempHome('emptyshell');
    const driver = await Driver.start(home.env({ SHELL: '' }));
    try {
      const session = await driver.newSession();
      try {
        await session.waitForApp();
        assert.deepEqual(await settle(session, 'run_command', { command: 'echo hi' }), {
          error: 'No such file or directory',
        });
      } finally {
        await session.delete();
      }
    } finally {
      await driver.stop();
      home.cleanup();
    }
  });
});
