// Runs inside scripts/with-sway as the test user, for host_windows.test.mjs: drives the real
// shell through WebKitWebDriver, steps through the second screen and the close refusal, and
// prints one JSON report of what it saw on stdout.
//   node host_sway_scenario.mjs WEBDRIVER_MODULE SWAY_SHELL_MODULE [modules they import…]
// The modules come as arguments so that with-sway makes them readable for the test user.
//
// Headless outputs of this wlroots cannot be disabled, so the shell runs in a second sway
// nested in the headless one (wayland backend): each of its outputs is a window of the outer
// sway, made by `create_output` and unplugged for real by closing that window, which removes
// the output's global as a monitor unplug does.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const { Session } = await import(pathToFileURL(process.argv[2]).href);
const { startShellSession } = await import(pathToFileURL(process.argv[3]).href);
const appId = 'com.dorvelquist.devodiz';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const outerSock = process.env.SWAYSOCK;
let nestedSock = null;

/** swaymsg to the nested sway, where the shell runs. */
function swaymsg(...args) {
  return swaymsgTo(nestedSock, ...args);
}

function swaymsgTo(sock, ...args) {
  const r = spawnSync('swaymsg', args, {
    encoding: 'utf8',
    timeout: 10_000,
    env: { ...process.env, SWAYSOCK: sock },
  });
  if (r.status !== 0) throw new Error(`swaymsg ${args.join(' ')} failed: ${r.stdout}${r.stderr}`);
  return r.stdout;
}

/** The shell's views: output name, fullscreen mode, title. */
function views() {
  const tree = JSON.parse(swaymsg('-r', '-t', 'get_tree'));
  const found = [];
  const walk = (node, output) => {
    const here = node.type === 'output' ? node.name : output;
    if ((node.type === 'con' || node.type === 'floating_con') && node.app_id === appId) {
      found.push({ id: node.id, output: here, fullscreen: node.fullscreen_mode, title: node.name });
    }
    for (const child of [...(node.nodes ?? []), ...(node.floating_nodes ?? [])]) walk(child, here);
  };
  walk(tree, null);
  return found.sort((a, b) => a.output.localeCompare(b.output));
}

async function until(probe, what, timeout = 20_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

/** Starts sway on the wayland backend inside the outer one; resolves with its display. */
async function startNestedSway() {
  const runtime = process.env.XDG_RUNTIME_DIR;
  const sockets = () => new Set(readdirSync(runtime).filter((n) => /^wayland-\d+$/.test(n)));
  const before = sockets();
  const config = join(mkdtempSync(join(tmpdir(), 'host-nested-')), 'sway.config');
  writeFileSync(config, 'xwayland disable\ndefault_border none\nfocus_follows_mouse no\n');
  const nested = spawn('sway', ['--config', config], {
    env: {
      ...process.env,
      WLR_BACKENDS: 'wayland',
      WLR_RENDERER: 'pixman',
      WLR_LIBINPUT_NO_DEVICES: '1',
    },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  nested.stderr.on('data', (d) => (nestedLog += d));
  const sock = join(runtime, `sway-ipc.${process.getuid()}.${nested.pid}.sock`);
  const display = await until(() => {
    if (nested.exitCode !== null) throw new Error('the nested sway ended');
    const added = [...sockets()].filter((n) => !before.has(n));
    return existsSync(sock) && added.length === 1 ? added[0] : null;
  }, 'the nested sway');
  nestedSock = sock;
  await until(() => {
    try {
      return views().length === 0;
    } catch {
      return false;
    }
  }, 'the nested sway to answer');
  return { nested, display };
}

const report = { errors: [], steps: {} };
let shell = null;
let startLog = ''; // the driver's output when the session never started
let nestedLog = ''; // the nested sway's output
let nestedSway = null;
try {
  const { nested, display } = await startNestedSway();
  nestedSway = nested;
  shell = await startShellSession(Session, {
    env: { WAYLAND_DISPLAY: display, SWAYSOCK: nestedSock },
    scriptTimeout: 60_000,
  });
  const { session } = shell;
  await session.exec(async () => {
    window.__hostEvents = [];
    for (const name of ['monitors-changed', 'session-close-requested']) {
      await window.__DEVODIZ__.event.listen(name, (ev) =>
        window.__hostEvents.push([ev.event, ev.payload]),
      );
    }
  });
  const events = () => session.exec(() => window.__hostEvents);
  const invoke = (cmd) =>
    session.exec(
      (c) =>
        window.__DEVODIZ__.invoke(c, {}).then(
          (v) => ({ value: v }),
          (e) => ({ error: e }),
        ),
      cmd,
    );
  await until(() => views().length === 1 && views()[0].fullscreen === 1, 'the main window');
  const mainId = views()[0].id;
  report.steps.mainId = mainId;

  // A second output appears: main stays fullscreen, the page hears the count.
  const outputNames = () => JSON.parse(swaymsg('-r', '-t', 'get_outputs')).map((o) => o.name);
  try {
    swaymsg('create_output');
  } catch (e) {
    // swaymsg gives up on an answer after 3 s; on a loaded machine the nested compositor can
    // take longer to open the output's window, and the output still comes.
    if (!/Unable to receive IPC response/.test(e.message)) throw e;
  }
  await until(() => outputNames().length === 2, 'the second output');
  const outputs = outputNames();
  const first = outputs[0];
  const extra = outputs.find((n) => n !== first);
  await until(async () => (await events()).some(([, n]) => n === 2), 'monitors-changed 2');
  report.steps.added = { outputs, events: await events() };

  // The second screen goes fullscreen on the other output; a second open only focuses it.
  report.steps.open = await invoke('open_second_screen');
  await until(() => views().length === 2 && views().every((v) => v.fullscreen === 1), 'two views');
  report.steps.openAgain = await invoke('open_second_screen');
  await sleep(1_000);
  report.steps.twoOutputs = { first, extra, views: views() };

  // The output is unplugged: the second window closes, the page hears 1.
  swaymsgTo(outerSock, `[title="wlroots - ${extra}"]`, 'kill');
  await until(async () => (await events()).some(([, n]) => n === 1), 'monitors-changed 1');
  await until(() => views().length === 1, 'the second window to close');
  await sleep(500);
  report.steps.removed = { views: views(), events: await events() };

  // With one output the second screen opens fullscreen on it (the compositor keeps one
  // fullscreen window per workspace); closing it works, main refuses.
  report.steps.reopen = await invoke('open_second_screen');
  await until(
    () => views().some((v) => v.id !== mainId && v.fullscreen === 1),
    'the reopened second window to be fullscreen',
  );
  report.steps.oneOutput = { views: views() };
  swaymsg('[title="DevodIZ"] kill');
  await until(async () => (await events()).some(([e]) => e === 'session-close-requested'), 'close');
  await until(() => views().length === 1, 'the second window to close on kill');
  await sleep(1_000);
  report.steps.killed = {
    views: views(),
    events: await events(),
    mainAnswers: await session.exec(() => window.__DEVODIZ__.metadata.label),
  };
  report.steps.closeWithout = await invoke('close_second_screen');
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
  startLog = e?.log ?? '';
} finally {
  await shell?.stop();
  if (nestedSway && nestedSway.exitCode === null) nestedSway.kill('SIGTERM');
  report.log = (nestedLog + (shell ? shell.log() : startLog)).slice(-20_000);
  // The bus of the driver and what it started may still hold our pipes: leave without them;
  // with-sway and the test stop whatever is left of the group.
  process.stdout.write(`${JSON.stringify(report)}\n`, () => process.exit(0));
}
