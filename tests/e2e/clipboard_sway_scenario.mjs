// Runs inside scripts/with-sway as the test user, for clipboard.test.mjs: drives the real shell
// on the headless sway through WebKitWebDriver and checks the clipboard plugin against the
// compositor's real clipboard with wl-copy and wl-paste. Prints one JSON report on stdout.
//   node clipboard_sway_scenario.mjs WEBDRIVER_MODULE SWAY_SHELL_MODULE
import { spawnSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';

const { Session } = await import(pathToFileURL(process.argv[2]).href);
const { sleep, startShellSession, until } = await import(pathToFileURL(process.argv[3]).href);
const report = { errors: [], steps: {} };
let shell = null;
let log = '';

const wl = (tool, args, input) =>
  spawnSync(tool, args, { input, encoding: 'utf8', timeout: 10_000, env: process.env });

try {
  shell = await startShellSession(Session);
  const { invoke } = shell;

  // The compositor takes a selection only from a client that has had an input event (its
  // serial proves the user acted); headless sway has no input devices, so a virtual keyboard
  // presses a key on the focused shell first, as a user would before copying. The seat gains
  // its keyboard only when wtype starts, and a client binds its keyboard only once told of it:
  // a key pressed at once can reach nobody (then the compositor ignores the shell's selection
  // while GTK, never told, goes on answering its own text). wtype waits a second first.
  report.steps.keyStatus = wl('wtype', ['-s', '1000', '-k', 'Shift_L']).status;
  await sleep(200);
  report.steps.write = await invoke('plugin:clipboard-manager|write_text', {
    text: 'from the shell ✓',
  });
  const paste = () => wl('wl-paste', ['--no-newline']).stdout;
  report.steps.pasted = await until(
    async () => {
      const text = paste();
      return text === 'from the shell ✓' ? text : null;
    },
    "the shell's text in wl-paste",
    5_000,
  ).catch((e) => {
    report.errors.push(String(e));
    return paste();
  });

  const copy = spawnSync('sh', ['-c', 'printf %s "from wl-copy ✓" | wl-copy'], {
    timeout: 10_000,
    env: process.env,
  });
  report.steps.copyStatus = copy.status;
  // The offer reaches the focused client; give the compositor a moment to send it.
  report.steps.read = await until(
    async () => {
      const r = await invoke('plugin:clipboard-manager|read_text', {});
      return r.value === 'from wl-copy ✓' ? r : null;
    },
    'the copied text in the shell',
    10_000,
  ).catch(async (e) => {
    report.errors.push(String(e));
    return invoke('plugin:clipboard-manager|read_text', {});
  });
  wl('wl-copy', ['--clear']);
  report.steps.empty = await invoke('plugin:clipboard-manager|read_text', {});
  report.steps.image = await invoke('plugin:clipboard-manager|read_image', {});
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
  log = e?.log ?? '';
} finally {
  await shell?.stop();
  report.log = (shell?.log() ?? log).slice(-4000);
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
