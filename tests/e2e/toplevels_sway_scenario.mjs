// Runs inside scripts/with-sway as the test user, for toplevels.test.mjs: the real shell on the
// headless sway through WebKitWebDriver, a real foot window beside it, and what the page
// receives of it: the "toplevels_changed" events, the list command's answer, and a close.
// Prints one JSON report on stdout.
//   node toplevels_sway_scenario.mjs WEBDRIVER_MODULE SWAY_SHELL_MODULE [modules they import…]
import { spawn } from 'node:child_process';
import { pathToFileURL } from 'node:url';

const { Session } = await import(pathToFileURL(process.argv[2]).href);
const { startShellSession, until } = await import(pathToFileURL(process.argv[3]).href);
const report = { errors: [], steps: {} };
let shell = null;
let foot = null;
let log = '';

const demoIn = (list) => list.find((w) => w.app_id === 'demo');

try {
  shell = await startShellSession(Session);
  const { session, invoke } = shell;
  await session.exec(() => {
    window.__toplevels = [];
    return window.__DEVODIZ__.event.listen('toplevels_changed', (e) =>
      window.__toplevels.push(e.payload),
    );
  });
  foot = spawn('foot', ['--app-id', 'demo', '--title', 'Hello', '--', 'sleep', '600'], {
    stdio: 'ignore',
    env: process.env,
  });
  const footExited = new Promise((resolve) =>
    foot.on('exit', (code, signal) => resolve({ code, signal })),
  );
  const events = () => session.exec(() => window.__toplevels);
  const shown = await until(
    async () => (await events()).find((list) => Array.isArray(list) && demoIn(list)),
    'an event listing the foot window',
  );
  report.steps.event = demoIn(shown);
  report.steps.listed = await invoke('toplevel_list', {});
  report.steps.close = await invoke('toplevel_close', { id: report.steps.event.id });
  let timer;
  report.steps.footExit = await Promise.race([
    footExited,
    new Promise((resolve) => (timer = setTimeout(() => resolve('still running'), 10_000))),
  ]);
  clearTimeout(timer);
  const gone = await until(async () => {
    const all = await events();
    const last = all[all.length - 1];
    return last && !demoIn(last) ? last : null;
  }, 'an event without the foot window');
  report.steps.after = gone;
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
  log = e?.log ?? '';
} finally {
  if (foot && foot.exitCode === null) foot.kill('SIGKILL');
  await shell?.stop();
  report.log = (shell?.log() ?? log).slice(-4000);
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
