// The specialized agents' task chat, skills and plugins in Chromium against the stand-in agent,
// with the agent's events over the plain-browser event stream: a test run pauses for approval
// and completes once approved; tasks are deleted and started from the chat; skills and plugins
// are added and removed through the agent.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const RECORDS = [
  { name: 'core', type: 'native', active: true, description: 'Built in', tools: ['web_search'] },
  { name: 'helper', type: 'custom', active: false, tools: [] },
  { name: 'tracker', type: 'external', active: true, tools: ['list_issues'] },
];

describe('task chat, skills and plugins in Chromium', { timeout: 240_000 }, () => {
  let suite;
  let page;
  let agent;
  const folder = mkdtempSync(join(tmpdir(), 'devodiz-plugin-'));

  before(async () => {
    suite = await startChromiumSuite('frontend-agent-tasks', {
      desktop: true,
      eventStream: true,
      prepare: async (stand) => {
        await stand.control('agents', { agents: RECORDS });
        // Slow enough to see each state, quick enough for the suite.
        await stand.control('tasks', { step_ms: 1500, steps: 1 });
      },
    });
    ({ page, agent } = suite);
  });

  after(async () => {
    await suite?.cleanup();
    rmSync(folder, { recursive: true, force: true });
  });

  const chat = () => page.locator('dialog[aria-label$=" tasks"]');
  const chip = () =>
    page.evaluate(() => document.querySelector('[data-testid="run-status"]')?.textContent ?? '');
  const chipShows = (text) =>
    until(
      page,
      (want) => document.querySelector('[data-testid="run-status"]')?.textContent === want,
      text,
      `the chip "${text}"`,
      15_000,
    ).catch(async (e) => {
      throw new Error(`${e.message}; it shows "${await chip()}"`);
    });
  const openTab = async (label) => {
    const open = await page.evaluate(
      () => document.querySelector('[data-testid="agents-dashboard"]') !== null,
    );
    if (!open) await page.click('[data-bar-element="plugins"]');
    await page.click('nav button[aria-label="Overview"]');
    await page.click(`nav button[aria-label="${label}"]`);
  };
  const threadLoads = async (task) =>
    (await agent.requests()).filter(
      (r) => r.method === 'GET' && r.target.endsWith(`/history/${task}`),
    ).length;

  let agentId;
  let taskId;

  it('a test run waits for approval, then completes, and stops polling', async () => {
    await openTab('Agents');
    await page.getByRole('button', { name: 'Create your first agent' }).click();
    const form = page.locator('dialog[aria-label="Create Specialized Agent"]');
    await form.getByLabel('Agent Name').pressSequentially('Mailer', { delay: 10 });
    await form.getByLabel('What should this agent do?').pressSequentially('Send the digest', {
      delay: 5,
    });
    await form.getByTestId('tool-picker-toggle').click();
    await form.getByRole('checkbox', { name: /web_search/ }).check();
    await form.getByRole('button', { name: 'Create & Test Run' }).click();
    await chat().waitFor();
    ({ agentId, taskId } = await page.evaluate(() => {
      const root = document.querySelector('[data-testid="agent-task-chat"]');
      return { agentId: root.dataset.agentId, taskId: root.dataset.threadId };
    }));
    assert.match(taskId, /^task-\d+$/);
    await chipShows('Running — step 1');
    await chipShows('Waiting for your approval');
    await chat().getByText('Mailer wants to run SEND_EMAIL').waitFor();

    await chat().getByRole('button', { name: 'Approve & run' }).click();
    await chipShows('Completed');
    const approvals = (await agent.requests()).filter((r) => r.target.endsWith('/approve'));
    assert.deepEqual(
      approvals.map((r) => [r.target, JSON.parse(r.body)]),
      [[`/api/specialized-agents/${agentId}/history/${taskId}/approve`, {}]],
    );
    await chat().getByTestId('plan-panel').getByText('2/2 stages done').waitFor();

    // Finished: seven seconds of the page's clock bring no poll.
    const before = (await agent.requests()).length;
    await runClock(page, 7_000);
    const later = (await agent.requests()).slice(before);
    assert.deepEqual(
      later.filter((r) => r.target.includes('/history')).map((r) => r.target),
      [],
    );
  });

  it('follows thread_update for the open task only', async () => {
    const loads = await threadLoads(taskId);
    await agent.emit('thread_update', { thread_id: 'task-elsewhere' });
    await agent.emit('thread_update', { thread_id: 42 });
    await settle(400);
    assert.equal(await threadLoads(taskId), loads, 'other tasks do not reload the open one');
    await agent.emit('thread_update', { thread_id: taskId });
    await waitFor(async () => (await threadLoads(taskId)) === loads + 1, {
      what: 'its own update reloading it',
    });
  });

  it('deletes the open task; a send with no task starts one; a failed send keeps the text', async () => {
    await chat().getByRole('button', { name: 'Delete Task' }).click();
    await chat().getByText('What would you like Mailer to do?').waitFor();
    await until(
      page,
      () => document.querySelectorAll('[data-task-id]').length === 0,
      null,
      'the task gone from the list',
    );

    const field = chat().getByLabel('Message');
    await field.pressSequentially('Check the inbox', { delay: 10 });
    await field.press('Enter');
    await chipShows('Running — step 1');
    const opened = await page.evaluate(
      () => document.querySelector('[data-testid="agent-task-chat"]').dataset.threadId,
    );
    assert.match(opened, /^task-\d+$/);
    assert.notEqual(opened, taskId);
    await chat().locator(`[data-task-id="${opened}"]`).waitFor();
    // While the run is under way the page's clock brings a poll of the task.
    const polled = await threadLoads(opened);
    await runClock(page, 3_000);
    await waitFor(async () => (await threadLoads(opened)) > polled, { what: 'a poll of the task' });

    await chat().getByRole('button', { name: 'New Task' }).click();
    await agent.route({
      method: 'POST',
      path: `/api/specialized-agents/${agentId}/run`,
      status: 500,
      json: { detail: 'busy' },
    });
    await field.pressSequentially('Try again later', { delay: 10 });
    await chat().getByRole('button', { name: 'Send' }).click();
    await until(
      page,
      () =>
        document.querySelector('dialog[aria-label$=" tasks"] input[aria-label="Message"]')
          ?.value === 'Try again later',
      null,
      'the text back in the field',
    );
    assert.equal(
      await page.evaluate(
        () => document.querySelector('[data-testid="agent-task-chat"]').dataset.threadId,
      ),
      '',
      'no task opened',
    );
  });

  it('answers links: javascript: is inert, a loopback page opens beside the desktop', async () => {
    const harnessPage = `${suite.services.url}/weather`;
    await agent.route({
      method: 'GET',
      path: `/api/specialized-agents/${agentId}/history/task-linked`,
      json: {
        status: 'completed',
        messages: [
          { role: 'user', content: 'Links?' },
          {
            role: 'assistant',
            content: `[bad](javascript:alert(1)) and [page](${harnessPage})`,
          },
        ],
      },
      times: 5,
    });
    await agent.route({
      method: 'GET',
      path: `/api/specialized-agents/${agentId}/history`,
      json: { sessions: [{ session_id: 'task-linked', title: 'Links', status: 'completed' }] },
    });
    // A fresh list: close and open the chat again.
    await chat().getByRole('button', { name: 'Close' }).click();
    await page.getByRole('button', { name: 'Open Chat' }).click();
    await chat().locator('[data-task-id="task-linked"] button').first().click();
    const answer = chat().locator('[data-role="assistant"]');
    await answer.getByText('page', { exact: true }).waitFor();

    const dialogs = [];
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void d.dismiss();
    });
    const desktopUrl = page.url();
    await answer.getByText('bad').click();
    await settle(300);
    assert.deepEqual(dialogs, [], 'no script ran');
    assert.equal(page.url(), desktopUrl);

    const [opened] = await Promise.all([
      page.context().waitForEvent('page'),
      answer.getByText('page', { exact: true }).click(),
    ]);
    await opened.waitForLoadState();
    assert.equal(opened.url(), harnessPage);
    assert.equal(await opened.evaluate(() => window.opener), null);
    assert.equal(page.url(), desktopUrl, 'the desktop stays');
    await opened.close();
    await chat().getByRole('button', { name: 'Close' }).click();
  });

  const skillNames = () =>
    page.evaluate(() =>
      [...document.querySelectorAll('[data-testid="skill-card"]')].map((c) => [
        c.dataset.skill,
        c.querySelector('p').textContent,
      ]),
    );

  it('adds and deletes skills by name, whatever the name holds', async () => {
    await openTab('Skills');
    await page.getByText('Add Skill').click();
    const dialog = page.locator('dialog[aria-label="Add Custom Skill"]');
    await dialog.getByLabel('Skill Name (e.g. web_search_skill)').pressSequentially('a?b c/d', {
      delay: 10,
    });
    await dialog.getByRole('button', { name: 'Save Skill' }).click();
    await dialog.getByText('Name and content are required.').waitFor();
    await dialog.getByLabel('Markdown Manual').pressSequentially('# Use it well', { delay: 10 });
    await dialog.getByRole('button', { name: 'Save Skill' }).click();
    await dialog.waitFor({ state: 'detached' });
    await until(
      page,
      () => document.querySelectorAll('[data-testid="skill-card"]').length === 1,
      null,
      'the skill card',
    );
    assert.deepEqual(await skillNames(), [['a?b c/d', '# Use it well...']]);
    await page.getByRole('button', { name: 'Delete Skill' }).click();
    await until(
      page,
      () => document.querySelectorAll('[data-testid="skill-card"]').length === 0,
      null,
      'no skill card',
    );
    const deletes = (await agent.requests()).filter((r) => r.method === 'DELETE');
    assert.deepEqual(
      deletes.map((r) => r.target).filter((t) => t.startsWith('/api/skills')),
      ['/api/skills/a%3Fb%20c%2Fd'],
    );
  });

  const pluginCards = () =>
    page.evaluate(() =>
      [...document.querySelectorAll('[data-testid="plugin-card"]')].map((c) => [
        c.dataset.plugin,
        c.querySelector('button[title="Remove"]') !== null,
      ]),
    );
  const pluginsAre = (want, what) =>
    until(
      page,
      (expected) =>
        JSON.stringify(
          [...document.querySelectorAll('[data-testid="plugin-card"]')].map((c) => [
            c.dataset.plugin,
            c.querySelector('button[title="Remove"]') !== null,
          ]),
        ) === expected,
      JSON.stringify(want),
      what,
    ).catch(async (e) => {
      throw new Error(`${e.message}; now ${JSON.stringify(await pluginCards())}`);
    });

  it('imports and removes plugins through the agent tools', async () => {
    await openTab('Plugins');
    await pluginsAre(
      [
        ['core', false],
        ['helper', true],
      ],
      'the native and custom records',
    );
    await page.getByTestId('active-count').getByText('1 Active').waitFor();

    const fill = async (name, source) => {
      await page.getByText('Connect Plugin').click();
      const dialog = page.locator('dialog[aria-label="Import Custom Plugin"]');
      await dialog.getByLabel('Plugin Name (e.g. my_custom_tool)').pressSequentially(name);
      await dialog
        .getByLabel('Source Path (Absolute path to file or dir)')
        .pressSequentially(source);
      await dialog.getByLabel('Command (e.g. python or ./script.sh)').pressSequentially('python');
      await dialog.getByLabel('Arguments (space separated)').pressSequentially('  -m   server  ');
      await dialog.getByRole('button', { name: 'Connect' }).click();
      return dialog;
    };
    let dialog = await fill('ghost', '/no/such/folder');
    await dialog.getByText('Source path not found: /no/such/folder').waitFor();
    await dialog.getByRole('button', { name: 'Cancel' }).click();

    await agent.route({
      method: 'POST',
      path: '/execute_tool',
      tool: 'IMPORT_PLUGIN',
      json: { success: false },
    });
    dialog = await fill('refused', folder);
    await dialog.getByText('Failed to add plugin').waitFor();
    await dialog.getByRole('button', { name: 'Cancel' }).click();

    dialog = await fill('local', folder);
    await dialog.waitFor({ state: 'detached' });
    await pluginsAre(
      [
        ['core', false],
        ['helper', true],
        ['local', true],
      ],
      'the imported plugin',
    );
    const imports = (await agent.requests()).filter((r) => r.tool === 'IMPORT_PLUGIN');
    assert.deepEqual(JSON.parse(imports.at(-1).body).args, {
      name: 'local',
      source_path: folder,
      command: 'python',
      args: ['-m', 'server'],
    });

    await page.locator('[data-plugin="helper"] button[title="Remove"]').click();
    await pluginsAre(
      [
        ['core', false],
        ['local', true],
      ],
      'helper removed',
    );
    const removals = (await agent.requests()).filter((r) => r.tool === 'DELETE_AGENT');
    assert.deepEqual(
      removals.map((r) => JSON.parse(r.body)),
      [{ tool_name: 'DELETE_AGENT', args: { name: 'helper' } }],
    );
  });
});
