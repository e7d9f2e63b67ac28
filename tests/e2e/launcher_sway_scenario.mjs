// Runs inside scripts/with-sway as the test user, for launcher_shell.test.mjs: a fixture desktop
// entry in the private home's applications folder, the stand-in agent on its socket, then the
// real shell on the headless sway. Opens the launcher from the chat bar, starts foot from its
// tile, and copies a history entry back to the compositor's clipboard. Prints one JSON report.
//   node launcher_sway_scenario.mjs WEBDRIVER SWAY_SHELL HARNESS PNG REAL_DESKTOP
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
let agentLog = '';
let footPid = null;

const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
const run = (tool, args) =>
  spawnSync(tool, args, { encoding: 'utf8', timeout: 10_000, env: process.env });
// Only a foot of this session: other tests may run theirs as the same user, so each pid's
// environment must name this session's runtime folder.
const ownRuntime = `XDG_RUNTIME_DIR=${process.env.XDG_RUNTIME_DIR}`;
const ourFoot = () =>
  run('pgrep', ['-x', 'foot'])
    .stdout.split('\n')
    .filter(Boolean)
    .map(Number)
    .filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(ownRuntime);
      } catch {
        return false;
      }
    });

// The user's own folder is a hidden one (".local"): the file scopes must still admit it.
const applications = join(process.env.HOME, '.local/share/applications');
mkdirSync(applications, { recursive: true });
writeFileSync(
  join(applications, 'devodiz-fixture.desktop'),
  '[Desktop Entry]\nType=Application\nName=Fixture Probe Viewer\nExec=true %u\nCategories=Graphics;\n',
);

// foot is started through a wrapper of the same name ahead of it on the path, which notes the
// launch and what foot printed: a foot that never shows is then told apart from one the
// launcher never started.
const footLog = join(process.env.XDG_RUNTIME_DIR, 'foot-launch.log');
const realFoot = run('sh', ['-c', 'command -v foot']).stdout.trim();
const wrappers = join(process.env.HOME, 'launch-wrappers');
mkdirSync(wrappers, { recursive: true });
writeFileSync(
  join(wrappers, 'foot'),
  `#!/bin/sh\necho "started: $*" >>'${footLog}'\n'${realFoot}' "$@" 2>>'${footLog}'\n` +
    `echo "foot ended with status $?" >>'${footLog}'\n`,
);
chmodSync(join(wrappers, 'foot'), 0o755);
process.env.PATH = `${wrappers}:${process.env.PATH}`;
const launchLog = () =>
  existsSync(footLog) ? readFileSync(footLog, 'utf8') : 'foot was not started';

try {
  agent = spawn(process.env.AGENT_BIN, ['--test'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: process.env,
  });
  agent.stdout.on('data', (d) => (agentLog += d));
  agent.stderr.on('data', (d) => (agentLog += d));
  await until(async () => existsSync(socketPath), "the agent's socket", 10_000);

  shell = await startShellSession(Session);
  const { session } = shell;
  const exec = (fn, ...args) => session.exec(fn, ...args);
  await until(
    () => exec(() => document.querySelector('[data-bar-element="applications"]') !== null),
    'the chat bar with its Applications button',
    30_000,
  );
  await until(
    () => exec(() => document.querySelector('[data-testid="intro-layer"]') === null),
    'the end of the start-up intro',
    45_000,
  );
  report.steps.footBefore = ourFoot().length;

  const tiles = () =>
    exec(() => {
      const root = document.querySelector('[data-testid="app-launcher"]');
      if (!root || root.textContent.includes('Loading applications...')) return null;
      return [...root.querySelectorAll('button[title]')].map((tile) => {
        const img = tile.querySelector('img');
        return {
          name: tile.title,
          icon: img ? img.complete && img.naturalWidth > 0 : false,
        };
      });
    });
  await session.click(await session.find('[data-bar-element="applications"]'));
  // The first listing reads every desktop entry of the machine: seconds on a loaded one.
  const shown = await until(tiles, 'the launcher with its entries', 30_000);
  report.steps.fixture = shown.find((t) => t.name === 'Fixture Probe Viewer') ?? null;
  report.steps.firstFive = shown.slice(0, 5).map((t) => t.name);
  // The icon loads through the asset scheme after the tile is drawn, behind the other tiles'.
  report.steps.footIcon = await until(
    async () => (await tiles())?.find((t) => t.name === 'Foot')?.icon,
    "foot's icon",
    20_000,
  ).catch(() => false);
  await session.screenshot('launcher.png');

  await session.click(await session.find('[data-testid="app-launcher"] button[title="Foot"]'));
  // A cold foot on a loaded machine takes seconds to appear.
  const started = await until(async () => ourFoot()[0], 'foot running', 30_000).catch((e) => {
    report.errors.push(`${e}\n--- foot ---\n${launchLog().slice(-2000)}`);
    return null;
  });
  footPid = started ?? null;
  report.steps.footStarted = footPid !== null;
  report.steps.launcherClosed = await exec(
    () => document.querySelector('[data-testid="app-launcher"]') === null,
  );

  // A copy in the page feeds the history; copying it back must reach the compositor. The
  // compositor takes a selection only from a client that has had an input event: wtype gives one.
  await exec(() => {
    const note = document.createElement('p');
    note.textContent = 'launcher copy-back ✓';
    // Text the user can select, as the chat's messages are.
    note.style.cssText = '-webkit-user-select:text;user-select:text';
    document.body.append(note);
    const range = document.createRange();
    range.selectNodeContents(note);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    document.dispatchEvent(new Event('copy'));
    note.remove();
  });
  report.steps.keyStatus = run('wtype', ['-s', '1000', '-k', 'Shift_L']).status;
  await session.click(await session.find('[data-bar-element="applications"]'));
  await until(tiles, 'the launcher again', 30_000);
  await session.click(
    await session.find('[data-testid="app-launcher"] button[title="Clipboard History"]'),
  );
  await until(
    () => exec(() => document.querySelector('[data-testid="clipboard-history"]') !== null),
    'the clipboard history from its built-in tile',
    10_000,
  );
  report.steps.launcherClosedByInternal = await exec(
    () => document.querySelector('[data-testid="app-launcher"]') === null,
  );
  await session.screenshot('clipboard-history.png');
  await session.click(await session.find('[data-testid="clipboard-history"] button[title="Copy"]'));
  report.steps.pasted = await until(
    async () => {
      const text = run('wl-paste', ['--no-newline']).stdout;
      return text === 'launcher copy-back ✓' && text;
    },
    'the copied-back text in wl-paste',
    15_000,
  ).catch((e) => {
    report.errors.push(String(e));
    return run('wl-paste', ['--no-newline']).stdout;
  });
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  if (footPid) {
    try {
      process.kill(footPid, 'SIGTERM');
    } catch {
      /* already gone */
    }
  }
  await shell?.stop();
  agent?.kill('SIGTERM');
  report.log = `${(shell?.log() ?? '').slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`;
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
