// The code studio in Chromium against the stand-in agent: the project picker (its loading line,
// order, blank names, the unreachable banner, "Open folder…" outside the application), the
// session re-opened once after "unknown session", a second open of the same project, the
// terminal pane's one yellow line, and the tabs: save with Ctrl+S, "Save and close", the
// neighbour that takes over, "Projects" saving first, and a refused save.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const LINE = 'A live shell needs the DevodIZ desktop application.';

// What the studio shows: the picker's rows and banner, or the workspace's tabs and errors.
function studio() {
  const root = document.querySelector('[data-testid="code-studio"]');
  if (!root) return null;
  const picker = root.querySelector('[data-testid="project-picker"]');
  return {
    picker: picker !== null,
    loading: root.textContent.includes('Loading projects…'),
    rows: [...root.querySelectorAll('[data-testid="project-row"]')].map((r) => r.dataset.path),
    banner: root.querySelector('[role="alert"]')?.textContent ?? null,
    session: root.querySelector('[data-testid="studio-workspace"]')?.dataset.sessionId ?? null,
    tree: [...root.querySelectorAll('[role="treeitem"]')].map((r) => r.dataset.path),
    tabs: [...root.querySelectorAll('[role="tab"]')].map(
      (t) =>
        `${t.dataset.path}${t.dataset.dirty === 'true' ? '*' : ''}${t.getAttribute('aria-selected') === 'true' ? '!' : ''}`,
    ),
    errors: [...root.querySelectorAll('[data-testid="copilot-error"]')].map((e) => e.textContent),
    editor: root.querySelector('[data-testid="code-editor"]')?.dataset.path ?? null,
  };
}

describe('code studio in Chromium', { timeout: 240_000 }, () => {
  let suite;
  let page;
  let projects;
  let demo;

  before(async () => {
    suite = await startChromiumSuite('frontend-codestudio', {
      desktop: true,
      eventStream: true,
      prepare: async (agent) => {
        projects = join(agent.home.dir, 'projects');
        demo = join(projects, 'demo');
        mkdirSync(join(demo, 'src'), { recursive: true });
        writeFileSync(join(demo, 'src', 'a.ts'), 'export const a = 1;\n');
        writeFileSync(join(demo, 'b.json'), '{"b": 2}\n');
        writeFileSync(join(demo, 'c.md'), '# c\n');
        demo = realpathSync(demo);
        await agent.control('code/projects', { path: projects });
      },
    });
    ({ page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const look = () => page.evaluate(studio);
  const shows = (check, what, timeout = 10_000) => {
    let now;
    return until(
      page,
      ([fn, want]) => {
        const got = new Function(`return (${fn})()`)();
        return got && new Function('got', `return (${want})(got)`)(got) ? got : null;
      },
      [studio.toString(), check.toString()],
      what,
      timeout,
    ).catch(async (e) => {
      now = await look();
      throw new Error(`${e.message}; now ${JSON.stringify(now)}\n${page.consoleLines.join('\n')}`);
    });
  };
  const open = (params = {}) =>
    suite.agent.emit('UI_COMMAND', { surface: 'codeStudio', action: 'open', params });
  const close = async () => {
    await suite.agent.emit('UI_COMMAND', { surface: 'codeStudio', action: 'close' });
    await until(page, () => !document.querySelector('[data-testid="code-studio"]'), null, 'closed');
  };
  const bodies = async (path) =>
    (await suite.agent.requestsTo(path)).map((r) => JSON.parse(r.body || '{}'));
  const count = async (path) => (await suite.agent.requestsTo(path)).length;
  const clickFile = (path) => page.click(`[role="treeitem"][data-path="${path}"]`);
  // Waits for `fn` in the page while its held clock moves on a little each look, so what
  // draws on animation frames (the editor, the terminal) draws.
  let editorClock = false;
  const ticking = (fn, arg, what) =>
    waitFor(
      async () => {
        if (!editorClock) await runClock(page, 50, 0);
        return page.evaluate(fn, arg);
      },
      { timeout: 15_000, what },
    );
  // Types into the editor key by key, as a person does, the page's clock moving meanwhile.
  const typeInEditor = async (text) => {
    await ticking(
      () =>
        document.querySelector('[data-testid="code-editor"] .view-lines')?.getBoundingClientRect()
          .height > 0,
      null,
      'the drawn editor',
    );
    await page.click('[data-testid="code-editor"] .view-lines');
    await page.keyboard.press('End');
    await page.keyboard.type(text);
  };

  it('shows "Loading projects…", then the rows newest first; a blank name sends nothing', async () => {
    await suite.agent.route({
      method: 'GET',
      path: '/api/code/projects',
      delay_ms: 1500,
      json: {
        ok: true,
        projects: [
          { path: '/p/old', name: 'old', mtime: 100 },
          { path: '/p/chat', name: 'chat', title: 'Make a game', last_ts: 400, mtime: 1 },
          { path: '/p/new', name: 'new', mtime: 300 },
        ],
      },
    });
    await open();
    await shows((s) => s.loading, '"Loading projects…"');
    await shows((s) => s.rows.length === 3, 'the rows', 15_000).then((s) =>
      assert.deepEqual(s.rows, ['/p/chat', '/p/new', '/p/old']),
    );
    const field = page.getByPlaceholder('New project name…  (created in ~/TarniProjects)');
    await field.pressSequentially('   ');
    await field.press('Enter');
    await settle();
    assert.equal(await count('/api/code/session'), 0);
    assert.equal(await page.getByRole('button', { name: 'Create' }).isDisabled(), true);
    // Outside the application the folder dialog does not exist: the button does nothing.
    await page.getByRole('button', { name: 'Open folder…' }).click();
    await settle();
    assert.equal(await count('/api/code/session'), 0);
    assert.equal((await look()).picker, true);
    await close();
  });

  it('names an unreachable agent when the list answers {"ok":false}', async () => {
    await suite.agent.route({ method: 'GET', path: '/api/code/projects', json: { ok: false } });
    await open();
    await shows((s) => s.banner !== null, 'the banner').then((s) =>
      assert.equal(s.banner, 'Agent unreachable — is the backend running?'),
    );
    await close();
  });

  it('re-opens an unknown session once by its root and retries once with the new id', async () => {
    await open({ projectPath: demo, projectName: 'demo' });
    const first = await shows(
      (s) => s.session && s.tree.length === 3,
      'the workspace and its tree',
    );
    assert.deepEqual(first.tree, ['src', 'b.json', 'c.md']);
    const sessionsBefore = await count('/api/code/session');
    await suite.agent.route({
      method: 'POST',
      path: '/api/code/fs/read',
      json: { ok: false, error: 'unknown session' },
    });
    await clickFile('b.json');
    const reopened = await shows((s) => s.tabs.length === 1, 'the b.json tab');
    assert.deepEqual(reopened.tabs, ['b.json!']);
    const sessions = (await bodies('/api/code/session')).slice(sessionsBefore);
    assert.deepEqual(sessions, [{ path: demo }]);
    const reads = await bodies('/api/code/fs/read');
    assert.deepEqual(
      reads.map((r) => r.session_id),
      [first.session, reopened.session],
    );
    assert.notEqual(reopened.session, first.session);

    // A second "unknown session" right after the re-open is the answer.
    await suite.agent.route({
      method: 'POST',
      path: '/api/code/fs/read',
      json: { ok: false, error: 'unknown session' },
      times: 2,
    });
    await clickFile('c.md');
    await shows((s) => s.errors.length === 1, 'the error entry').then((s) =>
      assert.deepEqual(s.errors, ['Could not open c.md: unknown session']),
    );
    assert.equal((await bodies('/api/code/session')).length - sessionsBefore, 2);
    assert.equal((await bodies('/api/code/fs/read')).length, 4);

    // The same project opened again keeps the workspace and its tabs.
    await open({ projectPath: demo, projectName: 'demo' });
    await settle();
    const again = await look();
    assert.deepEqual(again.tabs, ['b.json!']);
    assert.equal((await bodies('/api/code/session')).length - sessionsBefore, 2);

    // The terminal pane outside the application: its yellow line, and no command anywhere.
    const requestsBefore = (await suite.agent.requests()).length;
    await page.getByTitle('Toggle terminal').click();
    await ticking(
      (line) =>
        [...document.querySelectorAll('[data-testid="terminal-pane"] .xterm-rows span.xterm-fg-3')]
          .map((s) => s.textContent)
          .join('')
          .includes(line),
      LINE,
      'the yellow line',
    );
    await settle();
    assert.deepEqual(
      (await suite.agent.requests()).slice(requestsBefore).map((r) => r.target),
      [],
    );
  });

  it('saves with Ctrl+S only a dirty tab, once; "Save and close" writes, then closes', async () => {
    // The editor measures itself through the page's timers: from here on they run in real time.
    await page.clock.resume();
    editorClock = true;
    await clickFile('c.md');
    await page.click('[role="treeitem"][data-path="src"]');
    await shows((s) => s.tree.includes('src/a.ts'), 'the open folder');
    await clickFile('src/a.ts');
    await shows((s) => s.tabs.length === 3 && s.editor === 'src/a.ts', 'three tabs');
    const writes = await count('/api/code/fs/write');
    await page.keyboard.press('Control+s');
    await settle();
    assert.equal(await count('/api/code/fs/write'), writes, 'a clean tab sends nothing');

    await typeInEditor('// edited');
    await shows((s) => s.tabs.includes('src/a.ts*!'), 'the dirty tab');
    await page.keyboard.press('Control+s');
    await shows((s) => s.tabs.includes('src/a.ts!'), 'the saved tab');
    await settle();
    const sent = (await bodies('/api/code/fs/write')).slice(writes);
    assert.equal(sent.length, 1);
    assert.equal(sent[0].path, 'src/a.ts');
    assert.match(sent[0].content, /\/\/ edited/);
    assert.match(readFileSync(join(demo, 'src', 'a.ts'), 'utf8'), /\/\/ edited/);

    // The dirty middle tab closed: written first, then its right neighbour is active.
    await page.click('[role="tab"][data-path="c.md"]');
    await typeInEditor(' more');
    await shows((s) => s.tabs.join() === 'b.json,c.md*!,src/a.ts', 'c.md dirty and active');
    await page.getByLabel('Save and close c.md').click();
    await shows((s) => s.tabs.join() === 'b.json,src/a.ts!', 'c.md closed, a.ts active');
    assert.match(readFileSync(join(demo, 'c.md'), 'utf8'), / more/);
  });

  it('reports a refused save and keeps the tab dirty; "Projects" saves before the picker', async () => {
    await typeInEditor(' x');
    await suite.agent.route({
      method: 'POST',
      path: '/api/code/fs/write',
      json: { ok: false, error: 'disk full' },
    });
    await page.keyboard.press('Control+s');
    await shows((s) => s.errors.includes('Could not save src/a.ts: disk full'), 'the save error');
    assert.ok((await look()).tabs.includes('src/a.ts*!'));

    const writes = await count('/api/code/fs/write');
    await page.getByTitle('Switch project').click();
    await shows((s) => s.picker, 'the picker');
    assert.equal(await count('/api/code/fs/write'), writes + 1);
    assert.match(readFileSync(join(demo, 'src', 'a.ts'), 'utf8'), / x/);
    await close();
  });

  describe('the copilot', () => {
    const input = () => page.getByTestId('copilot-input');
    const targets = async (since) =>
      (await suite.agent.requests())
        .slice(since)
        .map((r) => r.target.split('?')[0])
        .filter(
          (t) =>
            t.startsWith('/api/code/') && !['/api/code/procs', '/api/code/session'].includes(t),
        );
    const entries = () =>
      page.evaluate(() =>
        [...document.querySelectorAll('[data-testid="conversation"] > div')].map((e) => [
          e.dataset.testid,
          e.textContent,
        ]),
      );

    it('saves dirty tabs in tab order before the message; a refused one comes back', async () => {
      await open({ projectPath: demo, projectName: 'demo' });
      await shows((s) => s.session && s.tree.length > 0, 'the workspace');
      await clickFile('b.json');
      await shows((s) => s.editor === 'b.json', 'b.json open');
      await typeInEditor(' ');
      await clickFile('c.md');
      await shows((s) => s.editor === 'c.md', 'c.md open');
      await typeInEditor('!');
      await shows((s) => s.tabs.filter((t) => t.includes('*')).length === 2, 'two dirty tabs');
      const since = (await suite.agent.requests()).length;
      await suite.agent.route({ method: 'POST', path: '/api/code/chat', json: { ok: false } });
      await input().pressSequentially('make it blue');
      await input().press('Enter');
      await until(
        page,
        () => document.body.textContent.includes('Could not start the agent.'),
        null,
        'the refusal',
      );
      const writes = (await suite.agent.requests())
        .slice(since)
        .filter((r) => r.target === '/api/code/fs/write')
        .map((r) => JSON.parse(r.body).path);
      assert.deepEqual(writes.slice(0, 2), ['b.json', 'c.md'], 'in tab order');
      assert.deepEqual((await targets(since)).slice(-1), ['/api/code/chat']);
      assert.equal(await input().inputValue(), 'make it blue');
      const shown = await entries();
      assert.ok(!shown.some(([kind]) => kind === 'user-entry'), 'the user entry is withdrawn');
    });

    it('keeps Enter and undo from sending during a run; Stop ends it', async () => {
      await suite.agent.control('code/script', {
        events: [
          { payload: { event: 'run_start' }, delay_ms: 0 },
          { payload: { event: 'status', text: 'planning the page' }, delay_ms: 100 },
          { payload: { event: 'run_end', ok: true }, delay_ms: 60_000 },
        ],
      });
      await input().press('Enter');
      await until(
        page,
        () =>
          document.querySelector('[data-testid="work-headline"]')?.textContent ===
          'planning the page',
        null,
        'the running strip',
      );
      const since = (await suite.agent.requests()).length;
      await input().pressSequentially('next');
      await input().press('Enter');
      await page.getByTitle('Undo changes up to this point').click({ force: true });
      await settle();
      assert.deepEqual(await targets(since), []);
      assert.equal(await input().inputValue(), 'next');
      await page.getByRole('button', { name: 'Stop' }).click();
      await until(
        page,
        () =>
          /^Worked \d+ steps$/.test(
            document.querySelector('[data-testid="work-headline"]')?.textContent ?? '',
          ),
        null,
        '"Worked {n} steps"',
      );
    });

    it('undoes to a message: the conversation is cut, its text comes back, a gone file’s tab closes', async () => {
      writeFileSync(join(demo, 'late.txt'), 'made in the run\n');
      await page.getByTitle('Refresh').click();
      await shows((s) => s.tree.includes('late.txt'), 'late.txt in the tree');
      await clickFile('late.txt');
      await shows((s) => s.tabs.some((t) => t.startsWith('late.txt')), 'the late.txt tab');
      await input().fill('');
      await page.getByTestId('user-entry').last().hover();
      await page.getByTitle('Undo changes up to this point').click();
      await until(
        page,
        () => document.querySelectorAll('[data-testid="user-entry"]').length === 0,
        null,
        'the cut',
      ).catch(async (e) => {
        throw new Error(
          `${e.message}; undo answers ${JSON.stringify(await bodies('/api/code/undo'))}`,
        );
      });
      await shows((s) => !s.tabs.some((t) => t.startsWith('late.txt')), 'late.txt closed');
      assert.equal(await input().inputValue(), 'make it blue');
      assert.ok(!(await entries()).some(([kind]) => kind === 'user-entry'));
    });

    it('lists processes every 10 s while there are any, and kill sends {pid}', async () => {
      await page.clock.pauseAt(Date.now() + 1_000);
      editorClock = false;
      await suite.agent.control('code/procs', {
        path: demo,
        procs: [{ pid: 4242, command: 'npm run dev' }],
      });
      const procs = () => count('/api/code/procs');
      await page.getByTitle('Switch project').click();
      await shows((s) => s.picker, 'the picker');
      await page.click(`[data-testid="project-row"][data-path="${demo}"]`);
      await until(
        page,
        () => document.querySelectorAll('[data-testid="process-chip"]').length === 1,
        null,
        'the chip',
      );
      // The opening's own fetch settles first: only the timer's rounds are counted.
      await settle();
      let before = await procs();
      await runClock(page, 10_000);
      assert.equal(await procs(), before + 1, 'fetched again after 10 s');
      const kills = await count('/api/code/procs/kill');
      await page.getByTitle('Kill process').click();
      await until(
        page,
        () => document.querySelectorAll('[data-testid="process-chip"]').length === 0,
        null,
        'no chip',
      );
      assert.deepEqual(
        (await bodies('/api/code/procs/kill')).slice(kills).map((b) => b.pid),
        [4242],
      );
      before = await procs();
      await runClock(page, 30_000);
      assert.equal(await procs(), before, 'no timer once the list is empty');
    });
  });
});
