// Runs inside scripts/with-sway as the test user, for display_shell.test.mjs: the stand-in agent
// on its socket answers LIST_OUTPUTS from a script, the real shell runs on the headless sway
// with a second output made by `create_output`. The display prompt's "Extend to the right"
// opens the second-screen window (read from sway's tree); the output's removal from the script
// closes it. Prints one JSON report.
//   node display_sway_scenario.mjs WEBDRIVER SWAY_SHELL
import { spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const load = (index) => import(pathToFileURL(process.argv[index]).href);
const { Session } = await load(2);
const { startShellSession, until } = await load(3);
const appId = 'com.dorvelquist.devodiz';

// The prompt polls every 5 s: a change of outputs is seen within two polls and the calls around.
const TWO_POLLS_MS = 15_000;
// The second window is in sway's tree within this of the choice.
const WINDOW_MS = 5_000;

const report = { errors: [], steps: {} };
let shell = null;
let agent = null;
let agentLog = '';

const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
function control(path, body) {
  return new Promise((resolve, reject) => {
    const req = request(
      { socketPath, method: 'POST', path: `/_test/${path}`, headers: { Host: 'localhost' } },
      (res) => {
        let text = '';
        res.on('data', (d) => (text += d));
        res.on('end', () =>
          res.statusCode === 200 ? resolve() : reject(new Error(`${path}: ${text}`)),
        );
      },
    );
    req.on('error', reject);
    req.end(JSON.stringify(body));
  });
}
/** What the stand-in was asked, as its request log has it. */
function requests() {
  return new Promise((resolve, reject) => {
    const req = request(
      { socketPath, method: 'GET', path: '/_test/requests', headers: { Host: 'localhost' } },
      (res) => {
        let text = '';
        res.on('data', (d) => (text += d));
        res.on('end', () => resolve(JSON.parse(text)));
      },
    );
    req.on('error', reject);
    req.end();
  });
}
const swaymsg = (...args) =>
  spawnSync('swaymsg', args, { encoding: 'utf8', timeout: 10_000, env: process.env }).stdout;

/** The shell's windows in sway's tree: their output and fullscreen mode. */
function views() {
  const found = [];
  const walk = (node, output) => {
    const here = node.type === 'output' ? node.name : output;
    if ((node.type === 'con' || node.type === 'floating_con') && node.app_id === appId) {
      found.push({ output: here, fullscreen: node.fullscreen_mode });
    }
    for (const child of [...(node.nodes ?? []), ...(node.floating_nodes ?? [])]) walk(child, here);
  };
  walk(JSON.parse(swaymsg('-r', '-t', 'get_tree')), null);
  return found.sort((a, b) => a.output.localeCompare(b.output));
}

/** LIST_OUTPUTS answers `names` from now on; SET_LAYOUT and TOGGLE_OUTPUT succeed. */
async function outputsAre(names) {
  await control('route/clear', {});
  const tool = (name, json) =>
    control('route', { method: 'POST', path: '/execute_tool', tool: name, json, times: 1000 });
  await tool('LIST_OUTPUTS', {
    success: true,
    data: { outputs: names.map((name) => ({ name })) },
  });
  await tool('SET_LAYOUT', { success: true });
  await tool('TOGGLE_OUTPUT', { success: true });
}

try {
  agent = spawn(process.env.AGENT_BIN, ['--test'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: process.env,
  });
  agent.stdout.on('data', (d) => (agentLog += d));
  agent.stderr.on('data', (d) => (agentLog += d));
  await until(async () => existsSync(socketPath), "the agent's socket", 10_000);
  const [first] = JSON.parse(swaymsg('-r', '-t', 'get_outputs')).map((o) => o.name);
  await outputsAre([first]);

  shell = await startShellSession(Session);
  const { session } = shell;
  const exec = (fn, ...args) => session.exec(fn, ...args);
  // The desktop first (before it mounts there is no intro either), then the intro's end.
  await until(
    () =>
      exec(
        () =>
          document.querySelector('[data-testid="desktop"]') !== null &&
          document.querySelector('[data-testid="intro-layer"]') === null,
      ),
    'the desktop after its start-up intro',
    30_000,
  );
  // The prompt's first poll learns the outputs there are; only a later one can add one.
  await until(
    async () => (await requests()).some((r) => r.tool === 'LIST_OUTPUTS'),
    "the prompt's first poll",
    10_000,
  );
  await until(async () => views().length === 1, 'the main window in the tree', 10_000);

  // A second output is plugged in: the next poll names it and the prompt asks.
  swaymsg('create_output');
  const second = JSON.parse(swaymsg('-r', '-t', 'get_outputs'))
    .map((o) => o.name)
    .find((name) => name !== first);
  await outputsAre([first, second]);
  report.steps.question = await until(
    () =>
      exec(
        () => document.querySelector('dialog[aria-label="Display connected"]')?.textContent ?? null,
      ),
    'the display prompt',
    TWO_POLLS_MS,
  );
  report.steps.second = second;
  await session.screenshot('display-prompt.png');
  const extend = await session.find('dialog[aria-label="Display connected"] button');
  await session.click(extend);
  report.steps.twoWindows = await until(
    async () => {
      const now = views();
      return now.length === 2 && now;
    },
    'the second-screen window in the tree',
    WINDOW_MS,
  ).catch(() => views());
  report.steps.notice = await until(
    () => exec(() => document.querySelector('[data-testid="display-notice"]')?.textContent ?? null),
    'the notice',
    WINDOW_MS,
  ).catch(() => null);

  // The output leaves the script: within two polls the second window is gone.
  await outputsAre([first]);
  report.steps.afterRemoval = await until(
    async () => {
      const now = views();
      return now.length === 1 && now;
    },
    'the second-screen window closed',
    TWO_POLLS_MS,
  ).catch(() => views());
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
  report.requests = await requests()
    .then((all) => all.map((r) => `${r.target} ${r.tool ?? ''}`).slice(-40))
    .catch(() => null);
} finally {
  await shell?.stop();
  agent?.kill('SIGTERM');
  report.log = `${(shell?.log() ?? '').slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`;
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
