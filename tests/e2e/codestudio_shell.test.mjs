// The code studio in the real shell with the stand-in agent on its socket: Monaco and its
// workers come from the application's own store (a broken JSON file gets its error marker and
// nothing but the app's scheme is loaded), the UI-context line follows the open file and goes
// with the studio, and the terminal pane is a real bash in a folder named a b"$x`y: `pwd`
// prints it exactly, another session's output never shows, hiding keeps the history,
// Ctrl+Shift+C stays in the pane, and closing the studio ends the shell and what it runs.
// Screenshot: build/artifacts/codestudio-1280x800.png.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { alive, descendants, waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const ENTER = '\uE007';
const CONTROL = '\uE009';
const SHIFT = '\uE008';
const RELEASE = '\uE000';
const PANE = '[data-testid="terminal-pane"] [data-testid="pty-terminal"]';

describe('code studio in the real shell', { timeout: 240_000 }, () => {
  let desktop;
  let session;
  let project;
  let odd;
  let opened;

  before(async () => {
    desktop = await startRealDesktop('codestudio-shell', {
      env: { SHELL: '/bin/bash' },
      beforeShell: async (agent) => {
        const home = agent.home.home;
        for (const file of ['.bash_profile', '.bashrc'])
          writeFileSync(join(home, file), "PS1='$ '\n");
        const projects = join(home, 'projects');
        project = join(projects, 'demo');
        odd = join(projects, 'a b"$x`y');
        mkdirSync(project, { recursive: true });
        mkdirSync(odd, { recursive: true });
        writeFileSync(join(project, 'broken.json'), '{"a": 1,, }\n');
        project = realpathSync(project);
        odd = realpathSync(odd);
        await agent.control('code/projects', { path: projects });
        opened = join(agent.home.dir, 'xdg-open.args');
        writeFileSync(
          join(agent.home.bin, 'xdg-open'),
          `#!/bin/sh\nprintf '%s\\n' "$@" > '${opened}'\n`,
          {
            mode: 0o755,
          },
        );
      },
    });
    ({ session } = desktop);
  });

  after(async () => {
    await desktop?.stop();
  });

  const open = (params) =>
    desktop.agent.emit('UI_COMMAND', { surface: 'codeStudio', action: 'open', params });
  const uiContext = () => session.exec(() => window.__devodizProbes.uiContext());
  const clickTitle = async (title) => session.click(await session.find(`[title="${title}"]`));
  const studioOpen = () =>
    session.exec(() => document.querySelector('[data-testid="code-studio"]') !== null);
  const paneText = () =>
    session.exec((css) => {
      const rows = document.querySelector(`${css} .xterm-rows`);
      return rows ? [...rows.children].map((row) => row.textContent).join('\n') : '';
    }, PANE);
  const typeInPane = async (text) => {
    const field = await session.find(`${PANE} textarea`);
    await session.request('POST', `/element/${field}/value`, { text });
  };
  const bashes = () => descendants(session.shellPid).filter((p) => p.comm === 'bash');

  it('loads the editor and its workers from the app store and marks a broken JSON file', async () => {
    await open({
      projectPath: project,
      projectName: 'demo',
      initialFile: join(project, 'broken.json'),
    });
    await waitFor(
      () =>
        session.exec(() => document.querySelectorAll('.monaco-editor .squiggly-error').length > 0),
      { timeout: 20_000, what: 'the editor with its error marker' },
    );
    const loaded = await session.exec(() => ({
      scheme: location.protocol,
      names: performance.getEntriesByType('resource').map((r) => r.name),
      tabs: [
        ...document.querySelectorAll('[data-testid="code-studio"] [role="tab"][data-path]'),
      ].map((t) => t.dataset.path),
    }));
    assert.deepEqual(loaded.tabs, ['broken.json'], 'the absolute path opens by its relative one');
    const outside = loaded.names.filter((name) => !name.startsWith(loaded.scheme));
    assert.deepEqual(outside, [], 'every resource comes from the app scheme');
    // The marker itself is the JSON worker's diagnosis: the worker ran from the store.
    assert.equal(await uiContext(), `Code Studio: project demo (${project}), editing broken.json`);
    await desktop.screenshot('codestudio-1280x800.png');
    await clickTitle('Close');
    await waitFor(async () => !(await studioOpen()), { timeout: 5_000, what: 'the studio closed' });
    assert.ok(!((await uiContext()) ?? '').includes('Code Studio'), 'the line is gone');
  });

  it('runs a real shell in a folder named a b"$x`y and ends it with the studio', async () => {
    await open({ projectPath: odd, projectName: 'odd' });
    await waitFor(
      () => session.exec(() => document.querySelector('[data-testid="studio-workspace"]') !== null),
      {
        timeout: 10_000,
        what: 'the workspace',
      },
    );
    const before = bashes().length;
    await clickTitle('Toggle terminal');
    await waitFor(() => bashes().length === before + 1, {
      timeout: 10_000,
      what: 'the pane’s bash',
    });
    await waitFor(async () => (await paneText()).includes('$'), {
      timeout: 10_000,
      what: 'the prompt',
    });
    await typeInPane(`pwd${ENTER}`);
    await waitFor(async () => (await paneText()).split('\n').some((line) => line.trim() === odd), {
      timeout: 3_000,
      what: `pwd printing ${odd}`,
    }).catch(async (e) => {
      throw new Error(`${e.message}; screen ${JSON.stringify(await paneText())}`);
    });
    assert.ok(!(await paneText()).includes('command not found'), 'nothing in the name ran');

    // Another session's output never reaches the pane.
    await session.exec(() =>
      window.__DEVODIZ__
        .invoke('pty_spawn', { id: 7, cols: 80, rows: 24 })
        .then(() => window.__DEVODIZ__.invoke('pty_write', { id: 7, data: 'echo OTHER""MARK\n' })),
    );
    await new Promise((r) => setTimeout(r, 1_000));
    assert.ok(!(await paneText()).includes('OTHERMARK'));
    await session.exec(() => window.__DEVODIZ__.invoke('pty_kill', { id: 7 }));

    // Hidden and shown again, the history is there; Ctrl+Shift+C stays with the pane.
    await clickTitle('Toggle terminal');
    await clickTitle('Toggle terminal');
    assert.ok((await paneText()).includes(odd));
    await typeInPane(`${CONTROL}${SHIFT}c${RELEASE}`);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await studioOpen(), true, 'the studio stays open');

    await typeInPane(`sleep 1000${ENTER}`);
    const sleeper = await waitFor(
      () => descendants(session.shellPid).find((p) => p.comm === 'sleep') ?? false,
      { timeout: 5_000, what: 'sleep 1000' },
    );
    await clickTitle('Close');
    await waitFor(() => !alive(sleeper.pid), { timeout: 3_000, what: 'sleep to end' });
    await waitFor(() => bashes().length === before, {
      timeout: 3_000,
      what: 'the pane’s bash to end',
    });
  });

  const workspaceOf = async (path, name) => {
    await open({ projectPath: path, projectName: name });
    await waitFor(
      () => session.exec(() => document.querySelector('[data-testid="studio-workspace"]') !== null),
      { timeout: 10_000, what: 'the workspace' },
    );
  };
  const sendMessage = async (text) => {
    const field = await session.find('[data-testid="copilot-input"]');
    await session.click(field);
    await session.request('POST', `/element/${field}/value`, { text: `${text}${ENTER}` });
  };
  const panel = () =>
    session.exec(() => ({
      headline: document.querySelector('[data-testid="work-headline"]')?.textContent ?? null,
      count: document.querySelector('[data-testid="plan-count"]')?.textContent ?? null,
      card: document.querySelector('[data-testid="question-card"]')?.textContent ?? null,
      log: [...document.querySelectorAll('[data-testid="work-log"] > div')].map(
        (d) => d.textContent,
      ),
      stop: [...document.querySelectorAll('[data-testid="copilot"] button')].some(
        (b) => b.textContent.trim() === 'Stop',
      ),
      assistant: [...document.querySelectorAll('[data-testid="assistant-entry"]')].map(
        (e) => e.textContent,
      ),
    }));
  const panelShows = (check, what, timeout = 10_000) =>
    waitFor(
      async () => {
        const now = await panel();
        return check(now) ? now : null;
      },
      { timeout, what },
    ).catch(async (e) => {
      throw new Error(`${e.message}; now ${JSON.stringify(await panel())}`);
    });

  it('plays a scripted run: its lines, the plan to 2/2, a clicked answer, "Worked {n} steps"', async () => {
    await desktop.agent.control('code/script', {
      events: [
        { payload: { event: 'run_start' }, delay_ms: 0 },
        {
          payload: {
            event: 'plan',
            title: 'Make the page',
            tasks: [
              { title: 'Write it', status: 'running' },
              { title: 'Test it', status: 'pending' },
            ],
          },
          delay_ms: 100,
        },
        { payload: { event: 'status', text: 'reading the brief' }, delay_ms: 100 },
        { payload: { event: 'task_update', index: 0, status: 'done' }, delay_ms: 100 },
        {
          payload: {
            event: 'ask_user',
            card: {
              id: 'q1',
              questions: [
                { question: 'Which port?', options: ['8080', '3000'], allow_free_text: false },
              ],
            },
          },
          delay_ms: 100,
        },
        { payload: { event: 'command', command: 'npm test', exit_code: 0 }, delay_ms: 6_000 },
        { payload: { event: 'task_update', index: 1, status: 'done' }, delay_ms: 100 },
        {
          payload: {
            event: 'assistant',
            text: 'Done — see [the notes](http://127.0.0.1:9/notes).',
          },
          delay_ms: 100,
        },
        { payload: { event: 'run_end', ok: true }, delay_ms: 100 },
      ],
    });
    await workspaceOf(project, 'demo');
    await sendMessage('build the page');
    await panelShows((p) => p.card?.includes('Which port?'), 'the question card');
    await session.click(
      await session.find('[data-testid="question-card"] button[aria-pressed="false"]'),
    );
    await panelShows((p) => p.card?.includes('Answers sent.'), '"Answers sent."');
    const answers = await desktop.agent.requestsTo('/api/code/answer');
    assert.deepEqual(
      answers.map((r) => JSON.parse(r.body).text),
      ['Q: Which port?\nA: 8080'],
    );
    await panelShows(
      (p) => p.headline === 'Worked 2 steps' && p.count === '2/2',
      'the end of the run',
      15_000,
    );
    await session.click(await session.find('[data-testid="work-strip"] button'));
    await panelShows((p) => p.log.length === 2, 'the open log').then((p) =>
      assert.deepEqual(p.log, ['reading the brief', '$ npm test  → exit 0']),
    );
    await desktop.screenshot('codestudio-copilot.png');

    // A link of an assistant entry goes to the system's opener; the page stays.
    const page = await session.exec(() => location.href);
    await session.click(await session.find('[data-testid="assistant-entry"] a'));
    await waitFor(() => existsSync(opened), { timeout: 3_000, what: 'the opener called' });
    assert.equal(readFileSync(opened, 'utf8').trim(), 'http://127.0.0.1:9/notes');
    assert.equal(await session.exec(() => location.href), page);
  });

  it('ends a run whose run_end is lost within 8 s and shows the agent’s transcript', async () => {
    await desktop.agent.control('code/script', {
      drop_run_end: true,
      events: [
        { payload: { event: 'run_start' }, delay_ms: 0 },
        { payload: { event: 'assistant', text: 'Finished the page.' }, delay_ms: 200 },
        { payload: { event: 'run_end', ok: true }, delay_ms: 200 },
      ],
    });
    await sendMessage('and the footer');
    await panelShows((p) => p.stop, 'the run');
    await panelShows((p) => !p.stop, 'the run found over', 9_000);
    const shown = await panel();
    assert.deepEqual(shown.assistant.slice(-1), ['Finished the page.']);
    await clickTitle('Close');
  });

  it('draws the workspace at 1920 × 1080 as well', async () => {
    await desktop.stop();
    desktop = await startRealDesktop('codestudio-shell-wide', {
      screen: '1920x1080',
      beforeShell: async (agent) => {
        const demo = join(agent.home.home, 'demo');
        mkdirSync(demo, { recursive: true });
        writeFileSync(join(demo, 'broken.json'), '{"a": 1,, }\n');
        project = realpathSync(demo);
      },
    });
    ({ session } = desktop);
    await open({ projectPath: project, projectName: 'demo', initialFile: 'broken.json' });
    await waitFor(
      () =>
        session.exec(() => document.querySelectorAll('.monaco-editor .squiggly-error').length > 0),
      { timeout: 20_000, what: 'the editor with its error marker' },
    );
    const width = await session.exec(
      () => document.querySelector('[data-testid="code-studio"]').getBoundingClientRect().width,
    );
    assert.equal(Math.round(width), 1920);
    await desktop.screenshot('codestudio-1920x1080.png');
  });
});
