// Runs inside scripts/with-sway as the test user, for taskbar_shell.test.mjs: the stand-in agent
// on `tarni.sock`, the real shell on the headless sway through WebKitWebDriver, and a real foot
// window. Checks the taskbar against sway's tree, the close request opening the power menu, and
// the screenshot tool's capture and folder entries (a stub `xdg-open` on PATH records what it is
// asked to open). Prints one JSON report on stdout.
//   node taskbar_sway_scenario.mjs WEBDRIVER SWAY_SHELL HARNESS PNG REAL_DESKTOP
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const load = (index) => import(pathToFileURL(process.argv[index]).href);
const { Session } = await load(2);
const { startShellSession, until } = await load(3);

const report = { errors: [], steps: {} };
let shell = null;
let agent = null;
let foot = null;
let agentLog = '';

const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
const swaymsg = (...args) =>
  spawnSync('swaymsg', args, { encoding: 'utf8', timeout: 10_000, env: process.env });
/** The focused node of sway's tree, as its app id. */
function focusedAppId() {
  const tree = JSON.parse(swaymsg('-t', 'get_tree').stdout);
  const walk = (node) => {
    if (node.focused) return node.app_id ?? node.name;
    for (const child of [...(node.nodes ?? []), ...(node.floating_nodes ?? [])]) {
      const found = walk(child);
      if (found !== undefined) return found;
    }
    return undefined;
  };
  return walk(tree);
}

// A stub opener: records each path it is handed.
const stubDir = join(process.env.HOME, 'stub-bin');
const openedLog = join(process.env.HOME, 'opened.txt');
mkdirSync(stubDir, { recursive: true });
writeFileSync(join(stubDir, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedLog}'\n`);
chmodSync(join(stubDir, 'xdg-open'), 0o755);

try {
  agent = spawn(process.env.AGENT_BIN, ['--test'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: process.env,
  });
  agent.stdout.on('data', (d) => (agentLog += d));
  agent.stderr.on('data', (d) => (agentLog += d));
  await until(async () => existsSync(socketPath), "the agent's socket", 10_000);

  shell = await startShellSession(Session, { env: { PATH: `${stubDir}:${process.env.PATH}` } });
  const { session } = shell;
  const exec = (fn, ...args) => session.exec(fn, ...args);
  await until(
    () => exec(() => document.querySelector('[data-testid="intro-layer"]') === null),
    'the end of the start-up intro',
    30_000,
  );
  const labels = () =>
    exec(() =>
      [...document.querySelectorAll('[data-testid="taskbar-entry"] button:first-child')].map(
        (b) => b.textContent,
      ),
    );

  foot = spawn('foot', ['--app-id', 'demo', '--title', 'Hello', '--', 'sleep', '600'], {
    stdio: 'ignore',
    env: process.env,
  });
  const footExited = new Promise((resolve) =>
    foot.on('exit', (code, signal) => resolve({ code, signal })),
  );
  // Within 3 s of the window mapping the tracker's event has drawn it.
  report.steps.labels = await until(
    async () => {
      const shown = await labels();
      return shown.includes('Hello') && shown;
    },
    'the foot window in the taskbar',
    3_000,
  );
  await session.screenshot('taskbar-1280x800.png');

  // sway keeps focus on a full-screen window's workspace: foot waits on a workspace of its own,
  // so that coming forward is seen in the tree as focus moving to it.
  swaymsg('[app_id="demo"]', 'move', 'container', 'to', 'workspace', '2');
  swaymsg('[app_id="com.dorvelquist.devodiz"]', 'focus');
  report.steps.focusedBefore = focusedAppId();
  // The click asks by what the bar shows: wait until it shows foot as not active.
  await until(
    () =>
      exec(
        () =>
          document.querySelector('[data-testid="taskbar-entry"]')?.dataset.activated === 'false',
      ),
    'foot shown as not active',
    3_000,
  );
  // A start-up notice can still lie over the bar for a moment: click once the label is on top.
  await until(
    () =>
      exec(() => {
        const label = document.querySelector('[data-testid="taskbar-entry"] button');
        const b = label.getBoundingClientRect();
        return document.elementFromPoint(b.x + b.width / 2, b.y + b.height / 2) === label;
      }),
    'the label on top',
    5_000,
  );
  await session.click(await session.find('[data-testid="taskbar-entry"] button:first-child'));
  report.steps.focusedAfter = await until(
    async () => focusedAppId() === 'demo' && 'demo',
    'foot focused by the label click',
    2_000,
  );

  swaymsg('[app_id="com.dorvelquist.devodiz"]', 'focus');
  await session.click(
    await session.find('[data-testid="taskbar-entry"] button[title="Close window"]'),
  );
  report.steps.footExit = await Promise.race([
    footExited,
    new Promise((resolve) => setTimeout(() => resolve('still running after 3 s'), 3_000)),
  ]);
  report.steps.labelsAfterClose = await until(
    async () => (await labels()).length === 0 && 'gone',
    'the taskbar gone with foot',
    3_000,
  );

  // The screenshot tool, opened by its key.
  const toolButton = async (label) =>
    (
      await session.request('POST', '/element', {
        using: 'xpath',
        value: `//*[@data-testid="screenshot-tool"]//button[starts-with(normalize-space(.), "${label}")]`,
      })
    )['element-6066-11e4-a52e-4f735466cecf'];
  // The desktop's own key handler toggles the tool on PrintScreen.
  await exec(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'PrintScreen' })));
  await until(
    () => exec(() => document.querySelector('[data-testid="screenshot-tool"]') !== null),
    'the screenshot tool',
  );
  await session.click(await toolButton('Capture Full Screen'));
  report.steps.captureStatus = await until(
    () =>
      exec(
        () =>
          document.querySelector('[data-testid="screenshot-tool"] [role="status"]')?.textContent,
      ),
    'the capture status',
    5_000,
  );
  await session.click(await toolButton('Open Screenshots Folder'));
  report.steps.toolClosed = await until(
    () => exec(() => document.querySelector('[data-testid="screenshot-tool"]') === null),
    'the tool closed',
    3_000,
  );
  report.steps.opened = await until(
    async () => existsSync(openedLog) && readFileSync(openedLog, 'utf8').trim().split('\n'),
    'the stub opener called',
    5_000,
  );

  // Closing the main window asks; a second close keeps the menu open.
  for (const round of [1, 2]) {
    report.steps[`kill${round}`] = swaymsg('[app_id="com.dorvelquist.devodiz"]', 'kill').status;
    await until(
      () => exec(() => document.body.innerText.includes('Session Control')),
      `"Session Control" after close ${round}`,
    );
    await new Promise((r) => setTimeout(r, 500));
  }
  report.steps.menuOpen = await exec(
    () => document.querySelector('[data-testid="power-menu"]') !== null,
  );

  swaymsg('output', 'HEADLESS-1', 'resolution', '1920x1080');
  await until(() => exec(() => innerWidth === 1920), 'the 1920 x 1080 output', 10_000);
  await session.screenshot('power-menu-1920x1080.png');
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  foot?.kill('SIGTERM');
  await shell?.stop();
  agent?.kill('SIGTERM');
  report.log = `${(shell?.log() ?? '').slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`;
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
