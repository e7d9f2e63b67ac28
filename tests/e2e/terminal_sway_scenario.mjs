// Runs inside scripts/with-sway as the test user, for terminal_shell.test.mjs: the stand-in
// agent on its socket, then the real shell on the headless sway with bash as the user's shell.
// Opens "Terminal 1", prints a word, selects it with a double-click and copies it with a
// right-click; the word must reach the compositor's clipboard (wl-paste). One JSON report.
//   node terminal_sway_scenario.mjs WEBDRIVER SWAY_SHELL
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const load = (index) => import(pathToFileURL(process.argv[index]).href);
const { Session } = await load(2);
const { startShellSession, until } = await load(3);

const ENTER = '\uE007';
const ACTIVE = '[data-testid="pty-terminal"]:not(.hidden)';
const report = { errors: [], steps: {} };
let shell = null;
let agent = null;
let agentLog = '';

const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
const run = (tool, args) =>
  spawnSync(tool, args, { encoding: 'utf8', timeout: 10_000, env: process.env });
const pasted = () => run('wl-paste', ['--no-newline']).stdout;

// A short prompt keeps the screen's text easy to read back.
for (const file of ['.bash_profile', '.bashrc'])
  writeFileSync(join(process.env.HOME, file), "PS1='$ '\n");

try {
  agent = spawn(process.env.AGENT_BIN, ['--test'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: process.env,
  });
  agent.stdout.on('data', (d) => (agentLog += d));
  agent.stderr.on('data', (d) => (agentLog += d));
  await until(async () => existsSync(socketPath), "the agent's socket", 10_000);

  // The test user's login shell is nologin: the terminal starts the shell SHELL names.
  shell = await startShellSession(Session, { env: { SHELL: '/bin/bash' } });
  const { session } = shell;
  const exec = (fn, ...args) => session.exec(fn, ...args);
  await until(
    () => exec(() => document.querySelector('[title="Terminal"]') !== null),
    "the chat bar's Terminal button",
    30_000,
  );
  await until(
    () => exec(() => document.querySelector('[data-testid="intro-layer"]') === null),
    'the end of the start-up intro',
    20_000,
  );
  const screenText = () =>
    exec((css) => {
      const rows = document.querySelector(`${css} .xterm-rows`);
      return rows ? [...rows.children].map((row) => row.textContent).join('\n') : '';
    }, ACTIVE);

  await session.click(await session.find('[title="Terminal"]'));
  await until(async () => (await screenText()).includes('$'), 'the prompt', 15_000);
  const field = await session.find(`${ACTIVE} textarea`);
  await session.request('POST', `/element/${field}/value`, { text: `echo copy""me${ENTER}` });
  await until(async () => /\ncopyme/.test(await screenText()), 'copyme on the screen', 5_000);

  // The compositor takes a selection only from a client that has had an input event (the
  // driver's clicks never pass through it): a virtual key on the focused shell comes first.
  report.steps.keyStatus = run('wtype', ['-s', '1000', '-k', 'Shift_L']).status;
  report.steps.before = pasted();

  // Double-click selects the word under the pointer, as a person would pick it.
  const word = await exec((css) => {
    const rows = [...document.querySelector(`${css} .xterm-rows`).children];
    const row = rows.findLast((r) => r.textContent.startsWith('copyme'));
    const box = row.getBoundingClientRect();
    return { x: Math.round(box.left + 12), y: Math.round(box.top + box.height / 2) };
  }, ACTIVE);
  await session.perform([
    {
      type: 'pointer',
      id: 'mouse',
      parameters: { pointerType: 'mouse' },
      actions: [
        { type: 'pointerMove', origin: 'viewport', x: word.x, y: word.y },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 },
        { type: 'pause', duration: 100 },
        { type: 'pointerDown', button: 2 },
        { type: 'pointerUp', button: 2 },
      ],
    },
  ]);
  report.steps.pasted = await until(
    async () => pasted() === 'copyme' && 'copyme',
    'copyme in wl-paste',
    2_000,
  ).catch((e) => {
    report.errors.push(String(e));
    return pasted();
  });
  await session.screenshot('terminal-sway.png');
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  await shell?.stop();
  agent?.kill('SIGTERM');
  report.log = `${(shell?.log() ?? '').slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`;
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
