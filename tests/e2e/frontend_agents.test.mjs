// The agents dashboard in Chromium against the stand-in agent: the chat bar's "Plugins" opens
// it, its sidebar collapses and expands, and an open command's `tab` picks the page; the Agents
// tab creates, edits, test-runs and deletes specialized agents in the stand-in.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { settle, startChromiumSuite, until } from './lib/frontend-page.mjs';

// The stand-in's plugins and MCP servers: a native and a custom plugin, and one server.
const RECORDS = [
  {
    name: 'core',
    type: 'native',
    tools: ['web_search', 'fetch_url', 'POST_STATUS'],
    tool_details: [
      { name: 'web_search', description: 'Search the web' },
      { name: 'fetch_url', description: 'Fetch a page' },
      { name: 'POST_STATUS', description: 'Post a status update' },
    ],
  },
  { name: 'mailer', type: 'custom', capabilities: ['read_inbox', 'SEND_EMAIL'] },
  { name: 'tracker', type: 'external', tools: ['list_issues'] },
];

const TEST_RUN =
  'This is a test run right after I created you. Execute your primary directive from your system instructions once, briefly, and call finish_task with the results.';

const SIDEBAR = [
  'Overview',
  'Agents',
  'Workflows',
  'Plugins',
  'Skills',
  'MCP Servers',
  'Startup Cards',
  'Settings',
];

const sidebar = () => {
  const nav = document.querySelector('[data-testid="agents-dashboard"] nav');
  if (!nav) return null;
  return {
    collapsed: nav.dataset.collapsed,
    tabs: [...nav.querySelectorAll('button[data-tab]')].map((b) => b.getAttribute('aria-label')),
    titles: [...nav.querySelectorAll('button[data-tab]')].map((b) => b.title),
    brand: nav.textContent.includes('DevodIZ'),
    selected: nav.querySelector('[aria-current="page"]')?.getAttribute('aria-label'),
  };
};

describe('agents dashboard in Chromium', { timeout: 180_000 }, () => {
  let suite;
  let page;

  before(async () => {
    suite = await startChromiumSuite('frontend-agents', {
      desktop: true,
      eventStream: true,
      prepare: (agent) => agent.control('agents', { agents: RECORDS }),
    });
    ({ page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const shownTab = (label) =>
    until(
      page,
      (want) =>
        document
          .querySelector('[data-testid="agents-dashboard"] [aria-current="page"]')
          ?.getAttribute('aria-label') === want &&
        document.querySelector('[data-testid="agents-dashboard"] main h2')?.textContent,
      label,
      `the ${label} tab`,
    );

  it('"Plugins" opens the dashboard on Overview; the sidebar collapses and expands', async () => {
    await page.click('[data-bar-element="plugins"]');
    await shownTab('Overview');
    const open = await page.evaluate(sidebar);
    assert.deepEqual(open.tabs, SIDEBAR);
    assert.equal(open.brand, true);
    assert.deepEqual(
      open.titles,
      SIDEBAR.map(() => ''),
      'no tooltips while labels show',
    );
    // The last two sit at the bottom of the sidebar, below the others.
    const [skills, cards] = await Promise.all(
      ['MCP Servers', 'Startup Cards'].map((label) =>
        page.locator(`nav button[aria-label="${label}"]`).boundingBox(),
      ),
    );
    assert.ok(cards.y - skills.y > 200, `Startup Cards at ${cards.y}, MCP Servers at ${skills.y}`);

    await page.click('button[title="Collapse"]');
    const closed = await page.evaluate(sidebar);
    assert.equal(closed.collapsed, 'true');
    assert.equal(closed.brand, false);
    assert.deepEqual(closed.titles, SIDEBAR, 'each icon has its label as tooltip');
    await page.click('nav button[title="Skills"]');
    await shownTab('Skills');
    await page.click('button[title="Expand"]');
    assert.equal((await page.evaluate(sidebar)).brand, true);
  });

  it('UI_COMMAND open picks the tab its params name, or Overview', async () => {
    await suite.agent.emit('UI_COMMAND', {
      surface: 'agentsDashboard',
      action: 'open',
      params: { tab: 'settings' },
    });
    await shownTab('Settings');
    await suite.agent.emit('UI_COMMAND', {
      surface: 'agentsDashboard',
      action: 'open',
      params: { tab: 'nope' },
    });
    await shownTab('Overview');
    await suite.agent.emit('UI_COMMAND', { surface: 'agentsDashboard', action: 'close' });
    await until(
      page,
      () => !document.querySelector('[data-testid="agents-dashboard"]'),
      null,
      'the dashboard closed',
    );
    await suite.agent.emit('UI_COMMAND', {
      surface: 'agentsDashboard',
      action: 'open',
      params: { tab: 'mcp servers' },
    });
    await shownTab('MCP Servers');
  });

  const bodiesTo = async (method, path) =>
    (await suite.agent.requestsTo(path))
      .filter((r) => r.method === method)
      .map((r) => JSON.parse(r.body));
  const editor = (title) => page.locator(`dialog[aria-label="${title}"]`);
  const cards = () =>
    page.evaluate(() =>
      [...document.querySelectorAll('[data-testid="agent-card"]')].map((card) => [
        card.querySelector('h3').textContent,
        card.querySelector('[data-testid="agent-schedule"]').textContent,
      ]),
    );
  const cardsAre = (want, what) =>
    until(
      page,
      (expected) =>
        JSON.stringify(
          [...document.querySelectorAll('[data-testid="agent-card"]')].map((card) => [
            card.querySelector('h3').textContent,
            card.querySelector('[data-testid="agent-schedule"]').textContent,
          ]),
        ) === expected,
      JSON.stringify(want),
      what,
    ).catch(async (e) => {
      throw new Error(`${e.message}; cards now ${JSON.stringify(await cards())}`);
    });
  // Opens the Agents tab afresh (its page mounts and loads again), opening the dashboard first
  // through the chat bar when it is closed.
  const openAgentsTab = async () => {
    const open = await page.evaluate(
      () => document.querySelector('[data-testid="agents-dashboard"]') !== null,
    );
    if (!open) await page.click('[data-bar-element="plugins"]');
    await page.click('nav button[aria-label="Overview"]');
    await shownTab('Overview');
    await page.click('nav button[aria-label="Agents"]');
    await shownTab('Agents');
    await until(
      page,
      () => !document.body.textContent.includes('Loading agents...'),
      null,
      'the agents loaded',
    );
  };

  it('creates an agent from a template, edits it and deletes it', async () => {
    await openAgentsTab();
    await page.getByRole('button', { name: 'Create your first agent' }).click();
    const form = editor('Create Specialized Agent');
    await form.locator('[data-template="News Watcher"]').click();
    await form.getByTestId('tool-picker-toggle').click();
    // The picker lists the plugins first, then the MCP servers, and its search has the keys.
    assert.deepEqual(
      await form.locator('[data-group]').evaluateAll((g) => g.map((e) => e.dataset.group)),
      ['Plugins', 'MCP Servers'],
    );
    await page.keyboard.type('mail', { delay: 15 });
    assert.deepEqual(
      await form
        .locator('[data-testid="tool-provider"]:not([hidden])')
        .evaluateAll((p) => p.map((e) => e.dataset.provider)),
      ['mailer'],
    );
    await form.getByRole('button', { name: 'Create Agent', exact: true }).click();
    await cardsAre([['News Watcher', 'Daily at 09:00']], 'the new card');

    const [created] = await bodiesTo('POST', '/api/specialized-agents');
    assert.deepEqual(Object.keys(created), [
      'name',
      'prompt',
      'allowed_tools',
      'approval_tools',
      'schedule',
      'icon',
      'max_iterations',
      'planning',
    ]);
    assert.deepEqual(created, {
      ...created,
      name: 'News Watcher',
      allowed_tools: ['web_search', 'fetch_url'],
      approval_tools: [],
      schedule: 'daily:09:00',
      icon: 'Bot',
      max_iterations: 30,
      planning: true,
    });

    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    const edit = editor('Edit Agent');
    const name = edit.getByLabel('Agent Name');
    await name.click();
    await name.press('End');
    await name.pressSequentially(' Daily', { delay: 15 });
    await edit.getByRole('button', { name: 'Save Changes' }).click();
    await cardsAre([['News Watcher Daily', 'Daily at 09:00']], 'the renamed card');
    const [{ target }] = (await suite.agent.requests()).filter((r) => r.method === 'PUT');
    assert.equal(target, '/api/specialized-agents/agent-1');

    page.once('dialog', (dialog) => {
      assert.equal(dialog.message(), 'Delete this agent?');
      void dialog.accept();
    });
    await page.getByRole('button', { name: 'Delete agent' }).click();
    await cardsAre([], 'no card once deleted');
    assert.equal((await suite.agent.requests()).filter((r) => r.method === 'DELETE').length, 1);
    await page.getByText('No specialized agents yet').waitFor();
  });

  const fillNewAgent = async (agentName) => {
    await page.getByRole('button', { name: 'New Agent' }).click();
    const form = editor('Create Specialized Agent');
    await form.getByLabel('Agent Name').pressSequentially(agentName, { delay: 10 });
    await form.getByLabel('What should this agent do?').pressSequentially('Watch the news', {
      delay: 5,
    });
    await form.getByTestId('tool-picker-toggle').click();
    await form.getByRole('checkbox', { name: /web_search/ }).check();
    return form;
  };
  const taskChat = () =>
    until(
      page,
      () => {
        const chat = document.querySelector('[data-testid="agent-task-chat"]');
        return (
          chat &&
          !document.querySelector('dialog[aria-label="Create Specialized Agent"]') && {
            agent: chat.dataset.agentId,
            thread: chat.dataset.threadId,
          }
        );
      },
      null,
      'the task chat in place of the editor',
    );
  const closeTaskChat = () =>
    page.locator('dialog[aria-label$=" tasks"]').getByRole('button', { name: 'Close' }).click();

  it('"Create & Test Run" runs the new agent and opens its task chat', async () => {
    await openAgentsTab();
    let form = await fillNewAgent('Runner');
    await form.getByRole('button', { name: 'Create & Test Run' }).click();
    const opened = await taskChat();
    const runs = await bodiesTo('POST', `/api/specialized-agents/${opened.agent}/run`);
    assert.deepEqual(runs, [{ message: TEST_RUN }]);
    assert.match(opened.thread, /^task-\d+$/);
    await closeTaskChat();

    // The next agent's run fails: the editor still closes onto its chat, with no task open.
    const probe = await fetch(`${suite.agent.url}/api/specialized-agents`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ name: 'probe' }),
    }).then((r) => r.json());
    const next = `agent-${Number(probe.agent.id.split('-')[1]) + 1}`;
    await suite.agent.route({
      method: 'POST',
      path: `/api/specialized-agents/${next}/run`,
      status: 500,
      json: { detail: 'no worker free' },
    });
    form = await fillNewAgent('Unlucky');
    await form.getByRole('button', { name: 'Create & Test Run' }).click();
    assert.deepEqual(await taskChat(), { agent: next, thread: '' });
    await closeTaskChat();
  });

  it('a refused save keeps the form; an agent that is gone cannot be reached', async () => {
    await openAgentsTab();
    await suite.agent.route({
      method: 'POST',
      path: '/api/specialized-agents',
      status: 422,
      json: { detail: 'An agent named Twin exists already.' },
    });
    const form = await fillNewAgent('Twin');
    await form.getByRole('button', { name: 'Create Agent', exact: true }).click();
    await form.getByRole('alert').getByText('An agent named Twin exists already.').waitFor();
    assert.equal(await form.getByLabel('Agent Name').inputValue(), 'Twin');

    await suite.agent.stop();
    try {
      await form.getByRole('button', { name: 'Create Agent', exact: true }).click();
      await form
        .getByRole('alert')
        .getByText("Couldn't reach the agent backend. Is it running?")
        .waitFor();
      assert.equal(await form.getByLabel('Agent Name').inputValue(), 'Twin');
    } finally {
      await suite.agent.start();
      await suite.agent.control('agents', { agents: RECORDS });
    }
    await form.getByRole('button', { name: 'Cancel' }).click();
  });

  it('an id holding "/" and " " stays one path segment', async () => {
    await suite.agent.control('agents', {
      specialized: [
        { id: 'a/b c', name: 'Slashed', prompt: 'p', schedule: '90', allowed_tools: ['x'] },
      ],
    });
    await openAgentsTab();
    await cardsAre([['Slashed', 'Every 90m']], 'the seeded agent');
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    await editor('Edit Agent').getByRole('button', { name: 'Save Changes' }).click();
    await cardsAre([['Slashed', 'Every 90m']], 'the agent saved unchanged');
    await settle(100);
    const puts = (await suite.agent.requests()).filter((r) => r.method === 'PUT');
    assert.deepEqual(
      puts.map((r) => r.target),
      ['/api/specialized-agents/a%2Fb%20c'],
    );
    assert.equal(JSON.parse(puts[0].body).schedule, 'custom:90');
  });
});
