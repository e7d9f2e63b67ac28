// Runs inside scripts/with-sway as the test user, for browser_task_shell.test.mjs: the stand-in
// agent plays browsing scripts (its "/_test/browser/script" control) while the real shell's
// browser app carries them out on loopback fixture pages. Prints one JSON report.
//   node browser_task_sway_scenario.mjs WEBDRIVER SWAY_SHELL BROWSER_FIXTURES FIXTURE_FILES…
import { spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const load = (index) => import(pathToFileURL(process.argv[index]).href);
const { Session } = await load(2);
const { startShellSession, until } = await load(3);
const { serveBrowserFixtures, agentRequest } = await load(4);
const out = process.env.ARTIFACTS_DIR;

// A page loads within this; a scripted task of a few steps ends within this.
const PAGE_MS = 15_000;
const TASK_MS = 30_000;

const report = { errors: [], steps: {} };
let shell = null;
let agent = null;
let agentLog = '';

const fixtures = await serveBrowserFixtures(process.argv.slice(5));
const { origin } = fixtures;
const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
const control = async (path, body) => {
  const res = await agentRequest(socketPath, 'POST', `/_test/${path}`, body);
  if (res.status !== 200) throw new Error(`/_test/${path}: ${res.status} ${res.body}`);
};
const script = (start, steps = []) => control('browser/script', { start, steps });
/** The bodies of the requests to `path` so far, parsed. */
const bodiesOf = async (path) =>
  JSON.parse((await agentRequest(socketPath, 'GET', '/_test/requests')).body)
    .filter((r) => r.target === path)
    .map((r) => JSON.parse(r.body || 'null'));

let exec;
const conversation = () =>
  exec(() => document.querySelector('[data-testid="browser-conversation"]')?.textContent ?? '');
const says = (text, what, timeout = TASK_MS) =>
  until(async () => (await conversation()).includes(text), what, timeout).catch(async (e) => {
    throw new Error(`${e.message}; the panel shows "${await conversation()}"`);
  });
const tabCount = () =>
  exec(() => document.querySelectorAll('[data-testid="browser-tabs"] [role="tab"]').length);
const clickCss = async (css) => shell.session.click(await shell.session.find(css));
const ENTER = '\uE007';
/** Puts a task in the field key by key and sends it with Enter. */
const giveTask = async (text) => {
  const id = await shell.session.find('[data-testid="browser-task-field"]');
  await shell.session.click(id);
  await shell.session.chord('\uE009', 'a');
  await shell.session.request('POST', `/element/${id}/value`, { text: `${text}${ENTER}` });
};
const tabReady = (count) =>
  until(
    () =>
      exec(
        (n) =>
          document.querySelectorAll('[data-testid="browser-tabs"] [role="tab"]').length === n &&
          !document
            .querySelector('[data-testid="browser-app"]')
            ?.textContent.includes('Starting browser…'),
        count,
      ),
    `${count} tab(s) ready`,
    PAGE_MS,
  ).catch(async (e) => {
    const shown = await exec(
      () => document.querySelector('[data-testid="browser-app"]')?.textContent ?? 'no app',
    );
    throw new Error(`${e.message}; the app shows "${shown}"`);
  });

async function step(name, fn) {
  try {
    report.steps[name] = await fn();
  } catch (e) {
    report.errors.push(`${name}: ${String(e?.stack ?? e)}`);
  }
}

// A task that keeps the loop busy: each step waits 1.5 s and then for the page.
const BUSY = [{ ok: true, thought: 'looking around', action: { tool: 'wait' } }];

try {
  agent = spawn(process.env.AGENT_BIN, ['--test'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: process.env,
  });
  agent.stdout.on('data', (d) => (agentLog += d));
  agent.stderr.on('data', (d) => (agentLog += d));
  await until(async () => existsSync(socketPath), "the agent's socket", 10_000);
  shell = await startShellSession(Session, {
    env: { DEVODIZ_TEST_SERVICES: `127.0.0.1:${fixtures.port}` },
  });
  exec = (fn, ...args) => shell.session.exec(fn, ...args);
  await until(
    () =>
      exec(
        () =>
          document.querySelector('[data-testid="intro-layer"]') === null &&
          document.querySelector('[data-testid="desktop"]') !== null,
      ),
    'the desktop after its intro',
    30_000,
  );
  await shell.session.chord('\uE009', '\uE008', 'B');
  await tabReady(1);

  await step('filled', async () => {
    await script({ ok: true, session_id: 'fill-1', title: 'Search', stages: [] }, [
      {
        ok: true,
        thought: 'open the form',
        action: { tool: 'navigate', url: `${origin}/browser/actions.html` },
      },
      { ok: true, action: { tool: 'fill', selector: '#q', value: 'hello', submit: true } },
      { ok: true, done: true, message: 'Found it.' },
    ]);
    await giveTask('fill the form');
    await says('Found it.', 'the answer "Found it."');
    const steps = await bodiesOf('/api/browser/step');
    const ends = await until(
      async () => {
        const list = await bodiesOf('/api/browser/end');
        return list.length > 0 && list;
      },
      'the end of the session',
      5_000,
    );
    return {
      steps: steps.length,
      lastHasHello: String(steps.at(-1)?.observation?.text ?? '').includes('hello'),
      ends,
    };
  });

  await step('asked', async () => {
    await script(
      [
        { ok: true, ask: { questions: [{ question: 'Which city?', options: ['Oslo', 'Rome'] }] } },
        { ok: true, session_id: 'ask-1' },
      ],
      [{ ok: true, done: true, message: 'Asked and done.' }],
    );
    const before = (await bodiesOf('/api/browser/start')).length;
    await giveTask('weather');
    await says('Tarni needs details', 'the question card');
    await clickCss('[data-testid="question-card"] button[aria-pressed]');
    await says('Asked and done.', 'the answer after the question');
    const starts = (await bodiesOf('/api/browser/start')).slice(before);
    return {
      starts: starts.map((b) => b.task),
      sent: await says('Answer sent.', 'the card resolved'),
    };
  });

  await step('tabClosed', async () => {
    await script({ ok: true, session_id: 'closed-1' }, BUSY);
    await clickCss('button[title="New tab"]');
    await tabReady(2);
    const ends = (await bodiesOf('/api/browser/end')).length;
    const before = (await bodiesOf('/api/browser/step')).length;
    await giveTask('keep going');
    await until(
      async () => (await bodiesOf('/api/browser/step')).length > before,
      'a step',
      TASK_MS,
    );
    await clickCss(
      '[data-testid="browser-tabs"] [role="tab"]:nth-child(2) button[title="Close tab"]',
    );
    await says('Stopped — the tab I was working in was closed.', 'the closed-tab stop', TASK_MS);
    const after = await until(
      async () => {
        const list = await bodiesOf('/api/browser/end');
        return list.length > ends && list;
      },
      'the end of the session',
      5_000,
    );
    return { tabs: await tabCount(), ended: after.at(-1) };
  });

  await step('stopped', async () => {
    await script({ ok: true, session_id: 'stop-1' }, BUSY);
    const before = (await bodiesOf('/api/browser/step')).length;
    await giveTask('wander');
    await until(
      async () => (await bodiesOf('/api/browser/step')).length > before,
      'a step',
      TASK_MS,
    );
    await until(
      async () =>
        (
          await exec(
            () => document.querySelector('[data-testid="browser-activity"]')?.textContent ?? '',
          )
        ).includes('waiting for page…'),
      'the activity line',
      TASK_MS,
    );
    spawnSync('grim', ['-o', 'HEADLESS-1', join(out, 'browser-task.png')], { timeout: 20_000 });
    await clickCss('[data-testid="browser-side-panel"] header button:last-child');
    await says('Stopped.', 'the stop', TASK_MS);
    return true;
  });

  await step('commanded', async () => {
    await script({ ok: true, session_id: 'cmd-1' }, [
      { ok: true, done: true, message: 'Opened by command.' },
    ]);
    const before = (await bodiesOf('/api/browser/start')).length;
    await control('emit', {
      type: 'UI_COMMAND',
      payload: { surface: 'browserApp', action: 'open', params: { task: 'from the agent' } },
    });
    await says('Opened by command.', 'the commanded task');
    return { first: (await bodiesOf('/api/browser/start'))[before] };
  });
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  await shell?.stop();
  agent?.kill('SIGTERM');
  await fixtures.close();
  report.log = `${(shell?.log() ?? '').slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`;
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
