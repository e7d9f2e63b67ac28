// Runs inside scripts/with-sway as the test user, for chatbar_shell.test.mjs: the stand-in agent
// on its socket (`tarni.sock`, test controls on), then the real shell on the headless sway
// through WebKitWebDriver. Checks the chat bar collapsed and expanded (screenshots chat-bar.png
// and chat-bar-expanded.png), a typed question reaching the stand-in, and the compositor's
// close of the main window opening the power menu. Prints one JSON report on stdout.
//   node chatbar_sway_scenario.mjs WEBDRIVER SWAY_SHELL HARNESS PNG REAL_DESKTOP
import { spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const load = (index) => import(pathToFileURL(process.argv[index]).href);
const { Session } = await load(2);
const { startShellSession, until } = await load(3);
const { overSocket } = await load(6);

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';
const ENTER = '\uE007';
const report = { errors: [], steps: {} };
let shell = null;
let agent = null;
let agentLog = '';

const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
const control = async (path, body) => {
  const res = await overSocket(socketPath, 'POST', `/_test/${path}`, body);
  if (res.status !== 200) throw new Error(`/_test/${path}: ${res.status} ${res.body}`);
};
const requests = async () =>
  JSON.parse((await overSocket(socketPath, 'GET', '/_test/requests')).body);
const state = async () => JSON.parse((await overSocket(socketPath, 'GET', '/_test/state')).body);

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
    () => exec(() => document.querySelector('[data-testid="chat-bar"]') !== null),
    'the desktop and its chat bar',
    30_000,
  );
  // The start-up intro holds the pointer until it ends (2.4 s after the stand-in's empty list).
  await until(
    () => exec(() => document.querySelector('[data-testid="intro-layer"]') === null),
    'the end of the start-up intro',
    20_000,
  );
  await until(async () => (await state()).event_streams === 1, "the shell's event stream");
  report.steps.userAgent = await exec(() => navigator.userAgent);

  const bar = () =>
    exec(() => {
      const root = document.querySelector('[data-testid="chat-bar"]');
      const box = root.getBoundingClientRect();
      return {
        expanded: root.dataset.expanded,
        elements: [...root.querySelectorAll('[data-bar-element]')].map((e) => e.dataset.barElement),
        width: Math.round(box.width),
        gapBelow: Math.round(innerHeight - box.bottom),
      };
    });
  report.steps.collapsed = await bar();
  await session.screenshot('chat-bar.png');

  const input = (
    await session.request('POST', '/element', {
      using: 'css selector',
      value: '[data-testid="chat-input"]',
    })
  )[ELEMENT_KEY];
  await session.click(input);
  await session.request('POST', `/element/${input}/value`, { text: 'weather in Oslo' });
  report.steps.expanded = await bar();
  await session.screenshot('chat-bar-expanded.png');

  await control('route', {
    method: 'POST',
    path: '/chat',
    json: { components: [{ type: 'text', content: 'Sunny in Oslo' }] },
  });
  await session.request('POST', `/element/${input}/value`, { text: ENTER });
  const chat = await until(async () => {
    const sent = (await requests()).filter((r) => r.method === 'POST' && r.target === '/chat');
    return sent.length > 0 && sent;
  }, 'the question at the stand-in');
  report.steps.question = chat.map((r) => JSON.parse(r.body).message);
  report.steps.answer = await until(
    () =>
      exec(() =>
        [...document.querySelectorAll('[data-testid="widget-frame"]')]
          .map((f) => [
            f.dataset.title,
            f.querySelector('[data-testid="frame-content"]')?.textContent,
          ])
          .find(([title]) => title === 'weather in Oslo'),
      ),
    'the answer as a widget',
  );

  const kill = spawnSync('swaymsg', ['[app_id="com.dorvelquist.devodiz"]', 'kill'], {
    encoding: 'utf8',
    timeout: 10_000,
    env: process.env,
  });
  report.steps.killStatus = kill.status;
  report.steps.powerMenu = await until(
    () => exec(() => document.querySelector('[data-surface="powerMenu"]') !== null),
    'the power menu after the close request',
  );
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  await shell?.stop();
  agent?.kill('SIGTERM');
  report.log = `${(shell?.log() ?? '').slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`;
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
