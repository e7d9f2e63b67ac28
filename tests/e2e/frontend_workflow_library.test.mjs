// The workflow library of the agents dashboard in Chromium against the stand-in agent, at
// 1280×800 with the page clock paused (the test moves it): the refresh rule read from the
// agent's request log, drafting, running, duplicating and deleting from the cards, the activity
// and schedules tabs, and wrong-typed lists; then the System Overview and the workflow wizard.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { agentUrl, runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const LISTS = ['/api/workflow-graphs', '/api/workflows', '/api/workflows/recurring'];
const TAB = '[data-testid="workflow-library"] [role="tab"]';
/** Real time for an event the stand-in sent to reach the page (the page clock stands still). */
const EVENT_DELIVERY_MS = 800;

const post = async (path, body) => {
  const res = await fetch(`${agentUrl}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  return res.json();
};
const n = (id, type, y, data = {}) => ({ id, type, position: { x: 300, y }, data });
const e = (source, target, sourceHandle = 'main') => ({
  id: `e_${source}_${target}`,
  source,
  target,
  sourceHandle,
  targetHandle: 'in',
});
const storeGraph = async (name, extra = {}) =>
  (
    await post('/api/workflow-graphs', {
      graph: {
        version: 2,
        id: '',
        name,
        nodes: [
          n('t', 'trigger', 80, { trigger_type: 'manual' }),
          n('a', 'agent', 230, { agent_name: 'Ann', instruction: 'Read the news' }),
          n('b', 'action', 380, { agent: 'mailer', action: 'SEND_EMAIL', persona: 'critic' }),
        ],
        edges: [e('t', 'a'), e('a', 'b')],
        ...extra,
      },
    })
  ).id;

describe('workflow library in Chromium', { timeout: 240_000 }, () => {
  let suite;
  let page;
  let agent;

  before(async () => {
    suite = await startChromiumSuite('frontend-workflow-library', {
      desktop: true,
      eventStream: true,
    });
    ({ page, agent } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const listRequests = async () =>
    (await agent.requests())
      .filter((r) => r.method === 'GET' && LISTS.includes(r.target.split('?')[0]))
      .map((r) => r.target);
  const openTab = async (tab) => {
    await agent.emit('UI_COMMAND', { surface: 'agentsDashboard', action: 'open', params: { tab } });
  };
  const showsLibrary = () =>
    until(
      page,
      () => document.querySelector('[data-testid="workflow-library"]') !== null,
      null,
      'the workflow library',
    );
  const cardNames = () =>
    page.$$eval('[data-testid="graph-card"] h3', (all) => all.map((h) => h.textContent));
  const cardsAre = (want) =>
    until(
      page,
      (names) =>
        JSON.stringify(
          [...document.querySelectorAll('[data-testid="graph-card"] h3')].map((h) => h.textContent),
        ) === JSON.stringify(names),
      want,
      `the cards ${JSON.stringify(want)}`,
    );
  const card = (name) => page.locator('[data-testid="graph-card"]', { hasText: name });
  const selectedTab = () => page.$eval(`${TAB}[aria-selected="true"]`, (tab) => tab.dataset.tab);
  const tabIs = (tab) =>
    until(
      page,
      ([selector, want]) => document.querySelector(selector)?.dataset.tab === want,
      [`${TAB}[aria-selected="true"]`, tab],
      `the ${tab} tab`,
    );
  const listsReach = (count) =>
    waitFor(async () => (await listRequests()).length >= count, {
      what: `${count} list requests`,
    });
  const shows = (text) =>
    until(page, (t) => document.body.innerText.includes(t), text, `the text "${text}"`);
  const bodiesTo = async (method, path) =>
    (await agent.requestsTo(path))
      .filter((r) => r.method === method)
      .map((r) => JSON.parse(r.body));

  it('reads its lists in order on showing and every 3 s, never under an editor, at once on Back and 400 ms after a run ends', async () => {
    await storeGraph('Brief');
    await agent.control('requests/clear');
    await openTab('workflows');
    await showsLibrary();
    await cardsAre(['Brief']);
    await listsReach(3);
    assert.deepEqual(await listRequests(), LISTS, 'one round, its three GETs in turn');

    await runClock(page, 2_900);
    assert.equal((await listRequests()).length, 3, 'nothing before 3 s');
    await runClock(page, 100);
    await listsReach(6);
    assert.deepEqual(await listRequests(), [...LISTS, ...LISTS]);

    await page.getByRole('button', { name: 'Start from scratch' }).first().click();
    await until(
      page,
      () => document.querySelector('[data-testid="workflow-steps-editor"]') !== null,
      null,
      'the steps editor',
    );
    for (let i = 0; i < 3; i += 1) await runClock(page, 3_000);
    assert.equal((await listRequests()).length, 6, 'no round while the steps editor is open');

    await page.getByRole('button', { name: 'Back' }).click();
    await showsLibrary();
    await listsReach(9);
    assert.deepEqual((await listRequests()).slice(6), LISTS, 'one round at once on Back');

    await runClock(page, 1_000);
    await agent.emit('workflow_completed', { workflow_id: 'elsewhere', success: true });
    await settle(EVENT_DELIVERY_MS);
    await runClock(page, 399);
    assert.equal((await listRequests()).length, 9, 'not before 400 ms');
    await runClock(page, 1);
    await listsReach(12);
    assert.deepEqual((await listRequests()).slice(9), LISTS, 'a round 400 ms after the end');
    await runClock(page, 1_599);
    assert.equal((await listRequests()).length, 12, 'the 3 s tick still counts from Back');
  });

  it('drafts from the composer, key by key, and reports a failed draft', async () => {
    await agent.route({ method: 'POST', path: '/api/workflow-graphs/compose', status: 500 });
    const box = page.getByLabel('Describe a workflow');
    await box.click();
    await page.keyboard.type('send me the news', { delay: 5 });
    await page.keyboard.press('Enter');
    await shows("Couldn't draft that — try rewording it, or start from scratch below.");
    assert.deepEqual(await bodiesTo('POST', '/api/workflow-graphs/compose'), [
      { prompt: 'send me the news' },
    ]);
    await page.keyboard.type('!');
    assert.equal(await page.getByText("Couldn't draft that").count(), 0, 'typing clears it');

    await agent.route({
      method: 'POST',
      path: '/api/workflow-graphs/compose',
      json: {
        graph: {
          version: 2,
          id: '',
          name: 'Drafted brief',
          nodes: [n('t', 'trigger', 80), n('s1', 'agent', 230, { agent_name: 'Ann' })],
          edges: [e('t', 's1')],
        },
      },
    });
    await page.getByRole('button', { name: 'Draft it' }).click();
    await until(
      page,
      () => document.querySelectorAll('[data-testid="steps-card"]').length === 1,
      null,
      'the draft in the steps editor',
    );
    assert.equal(await page.getByLabel('Workflow name').inputValue(), 'Drafted brief');
    await page.getByRole('button', { name: 'Back' }).click();
    await showsLibrary();
    assert.equal(await page.getByLabel('Describe a workflow').inputValue(), '', 'the box emptied');
  });

  it('runs a card into the activity tab and colours it; a run without an id keeps the tab', async () => {
    await agent.route({
      method: 'POST',
      path: '/api/workflow-graphs/run',
      json: { success: true },
    });
    await card('Brief').getByRole('button', { name: 'Run' }).click();
    await settle();
    assert.equal(await selectedTab(), 'library');

    await agent.control('workflows', { pace_ms: 20 });
    await card('Brief').getByRole('button', { name: 'Run' }).click();
    await tabIs('activity');
    const [{ graph_id: graphId }] = (await bodiesTo('POST', '/api/workflow-graphs/run')).slice(-1);
    assert.match(graphId, /^wfg_\d+$/);
    // The run plays its statuses; the next refresh colours the card.
    await settle(EVENT_DELIVERY_MS);
    await runClock(page, 3_000);
    await page.getByRole('tab', { name: /Library/ }).click();
    const outlines = await card('Brief')
      .locator('[data-testid="graph-preview"] rect')
      .evaluateAll((rects) => rects.map((r) => [r.dataset.status, r.getAttribute('stroke')]));
    assert.deepEqual(outlines, [
      ['completed', '#34C759'],
      ['completed', '#34C759'],
      ['completed', '#34C759'],
    ]);
    // The stand-in lists the run it played among the past runs.
    const { history } = await (await fetch(`${agentUrl}/api/workflows`)).json();
    assert.deepEqual(
      { ...history[0], workflow_id: undefined, duration_ms: undefined },
      {
        name: 'Brief',
        success: true,
        completed_steps: 3,
        workflow_id: undefined,
        duration_ms: undefined,
      },
    );
  });

  it('duplicates a card as a new graph and deletes after asking, "a/b" as one segment', async () => {
    await card('Brief').getByRole('button', { name: 'Duplicate' }).click();
    await cardsAre(['Brief', 'Brief copy']);
    const [copy] = (await bodiesTo('POST', '/api/workflow-graphs')).slice(-1);
    assert.equal(copy.graph.id, '');
    assert.equal(copy.graph.name, 'Brief copy');
    assert.equal(copy.graph.nodes.length, 3);

    const asked = [];
    page.once('dialog', (dialog) => {
      asked.push(dialog.message());
      void dialog.dismiss();
    });
    await card('Brief copy').getByRole('button', { name: 'Delete' }).click();
    await settle();
    assert.deepEqual(asked, ['Delete "Brief copy"?']);
    assert.equal((await agent.requests()).filter((r) => r.method === 'DELETE').length, 0);

    page.once('dialog', (dialog) => void dialog.accept());
    await card('Brief copy').getByRole('button', { name: 'Delete' }).click();
    await cardsAre(['Brief']);

    await post('/api/workflow-graphs', {
      graph: { version: 2, id: 'a/b', name: 'Slashed', nodes: [], edges: [] },
    });
    await runClock(page, 3_000);
    await cardsAre(['Slashed', 'Brief']);
    assert.equal(
      await card('Slashed').locator('[data-testid="graph-preview"]').textContent(),
      'empty',
    );
    page.once('dialog', (dialog) => void dialog.accept());
    await card('Slashed').getByRole('button', { name: 'Delete' }).click();
    await cardsAre(['Brief']);
    const deletes = (await agent.requests())
      .filter((r) => r.method === 'DELETE')
      .map((r) => r.target);
    assert.deepEqual(deletes.slice(-1), ['/api/workflow-graphs/a%2Fb']);
  });

  it('shows runs, past runs and schedules, stops a run, and copes with wrong-typed lists', async () => {
    await storeGraph('Morning', {
      nodes: [
        n('t', 'trigger', 80, { trigger_type: 'schedule', daily_time: '09:00' }),
        n('a', 'agent', 230),
      ],
      edges: [e('t', 'a')],
    });
    const history = Array.from({ length: 30 }, (_, i) => ({
      workflow_id: `old_${i}`,
      success: i % 2 === 0,
      duration_ms: 1250,
    }));
    await agent.control('workflows', {
      active: [
        {
          id: 'run/7',
          name: 'Watch',
          status: 'running',
          steps: { a: 'completed', b: 'running', c: 'pending' },
        },
        { id: 'quiet', status: 'paused' },
      ],
      history: [{ workflow_id: 'named', name: 'Named run', success: true }, ...history],
      recurring: [{ schedule_id: 'digest', interval_minutes: 15 }],
    });
    await runClock(page, 3_000);
    await page.getByRole('tab', { name: 'Activity (2)' }).click();
    const running = await page.$$eval('[data-testid="running-run"]', (rows) =>
      rows.map((row) => [
        row.dataset.runId,
        row.innerText.replace(/\s+/g, ' ').trim(),
        [...row.querySelectorAll('[data-testid="step-bar"]')].map((b) => b.title),
      ]),
    );
    assert.deepEqual(running, [
      ['run/7', 'Watch 1/3 steps Stop', ['completed', 'running', 'pending']],
      ['quiet', 'quiet 0/? steps Stop', []],
    ]);
    // Live statuses show at once, before any refresh.
    await agent.emit('workflow_node_status', {
      workflow_id: 'quiet',
      node_id: 'x',
      status: 'completed',
    });
    await until(
      page,
      () =>
        document.querySelectorAll('[data-run-id="quiet"] [data-testid="step-bar"]').length === 1,
      null,
      'the live status of the quiet run',
    );
    const past = await page.$$eval('[data-testid="past-run"]', (rows) =>
      rows.map((r) => r.innerText.trim()),
    );
    // The runs the stand-in played come first; the 25 shown end inside the set ones.
    assert.equal(past.length, 25);
    const named = past.indexOf('Named run');
    assert.ok(named >= 0, past.join(' | '));
    assert.match(past[named + 1], /^old_0\s+1\.3s$/);

    await page.locator('[data-run-id="run/7"]').getByRole('button', { name: 'Stop' }).click();
    await settle();
    assert.equal((await agent.requestsTo('/api/workflows/run%2F7/interrupt')).length, 1);

    await page.getByRole('tab', { name: 'Schedules' }).click();
    const scheduled = await page.$$eval('[data-testid="scheduled-graph"]', (rows) =>
      rows.map((r) => r.innerText.replace(/\s+/g, ' ').trim()),
    );
    assert.deepEqual(scheduled, ['Morning Daily at 09:00 Run now']);
    await shows('Other recurring automations');
    await shows('every 15m');
    await page.getByRole('button', { name: 'Run now' }).click();
    await tabIs('activity');

    // Lists of the wrong types: each reads as empty, and the page goes on.
    await agent.control('workflows', {
      active: [3, 'x', { id: 9 }],
      history: [null],
      recurring: [{}],
    });
    await agent.route({
      method: 'GET',
      path: '/api/workflow-graphs',
      json: { graphs: { id: 'g' } },
      // A run's end asks again within the same 3 s: both rounds read the wrong list.
      times: 5,
    });
    await runClock(page, 3_000);
    await until(
      page,
      () =>
        [...document.querySelectorAll('[data-testid="workflow-library"] [role="tab"]')]
          .map((t) => t.textContent)
          .join() === 'Library,Activity,Schedules',
      null,
      'the counts gone',
    );
    await shows('Nothing running right now.');
    await page.getByRole('tab', { name: 'Library' }).click();
    await shows('No workflows yet');
    assert.ok(
      !page.consoleLines.some((line) => line.startsWith('pageerror')),
      page.consoleLines.join('\n'),
    );
    await agent.clearRoutes();
    await agent.control('workflows', { active: [], history: [], recurring: [] });
    await runClock(page, 3_000);
  });

  it('opens the crew war room over the page and closes it; cards keep 264 px columns', async () => {
    await page.getByRole('tab', { name: /Library/ }).click();
    await page.getByRole('button', { name: '🧠 Brainstorm with a crew' }).click();
    await until(
      page,
      () =>
        document.querySelector('[data-testid="war-room-overlay"] [data-testid="crew-war-room"]') !==
        null,
      null,
      'the war room',
      20_000,
    );
    await page
      .locator('[data-testid="war-room-overlay"]')
      .getByRole('button', { name: 'Close' })
      .click();
    await until(
      page,
      () => document.querySelector('[data-testid="war-room-overlay"]') === null,
      null,
      'the war room closed',
    );
    for (let i = 0; i < 4; i += 1) await storeGraph(`Wide ${i}`);
    await runClock(page, 3_000);
    await until(
      page,
      () => document.querySelectorAll('[data-testid="graph-card"]').length >= 5,
      null,
      'five cards or more',
    );
    const widths = await page.$$eval('[data-testid="graph-card"]', (cards) =>
      cards.map((c) => c.offsetWidth),
    );
    assert.ok(
      widths.every((w) => w >= 264),
      JSON.stringify(widths),
    );
    const preview = await page.$eval(
      '[data-testid="graph-card"] [data-testid="graph-preview"]',
      (svg) => [svg.getAttribute('width'), svg.getAttribute('height')],
    );
    assert.deepEqual(preview, ['252', '96']);
  });

  it('System Overview: CPU with one decimal, a full bar for 140 %, recent runs', async () => {
    await agent.control('workflows', {
      metrics: { cpu_percent: 12.5, memory_percent: 140 },
      active: [
        { id: 'r1', status: 'running' },
        { id: 'r2', status: 'waiting_for_user' },
      ],
      history: [
        { workflow_id: 'wf_done', success: true, completed_steps: 3, duration_ms: 1250 },
        { workflow_id: 'wf_odd', success: null, completed_steps: 1, duration_ms: 10 },
      ],
    });
    await openTab('overview');
    await until(
      page,
      () => document.querySelectorAll('[data-testid="usage-value"]').length === 2,
      null,
      'the overview after its first round',
    );
    const usage = await page.$$eval('[data-testid="usage-bar"]', (bars) =>
      bars.map((bar) => {
        const fill = bar.querySelector('[data-testid="usage-fill"]');
        return [
          bar.querySelector('[data-testid="usage-value"]').textContent,
          Math.round((fill.offsetWidth / fill.parentElement.offsetWidth) * 1000) / 10,
        ];
      }),
    );
    assert.deepEqual(usage, [
      ['12.5%', 12.5],
      ['140.0%', 100],
    ]);
    const { history } = await (await fetch(`${agentUrl}/api/workflows`)).json();
    const succeeded = history.filter((run) => run.success === true).length;
    assert.ok(
      history.some((run) => run.success === null),
      'a success of null counts nowhere',
    );
    const counters = await page.$$eval('[data-testid="overview-counter"]', (all) =>
      all.map((c) => c.innerText.replace(/\s+/g, ' ')),
    );
    assert.deepEqual(counters, [
      'Active Workflows 1',
      'Awaiting Interven. 1',
      `Completed (Total) ${succeeded}`,
      'Failed (Total) 0',
    ]);
    const recent = await page.$$eval('[data-testid="recent-run"]', (rows) =>
      rows.map((r) => r.innerText),
    );
    assert.ok(
      recent.some((row) => /wf_done[\s\S]*3 steps • 1\.25s/.test(row)),
      recent.join(' | '),
    );
    await agent.control('workflows', {
      metrics: { cpu_percent: 0, memory_percent: 0 },
      active: [],
      history: [],
    });
  });

  it('the wizard saves a finished workflow and reports a refused chat', async () => {
    await agent.route({
      method: 'POST',
      path: '/api/workflows/wizard/start',
      json: { session_id: 'w1' },
    });
    await agent.route({
      method: 'POST',
      path: '/api/workflows/wizard/chat',
      json: {
        type: 'message',
        content: 'Who sends it?',
        component: { data: { agent: 'Mailer', needs_human: true } },
      },
    });
    await agent.route({
      method: 'POST',
      path: '/api/workflows/wizard/chat',
      status: 503,
      text: 'the model is offline',
    });
    const steps = [{ agent: 'Mailer', action: 'SEND_EMAIL' }];
    await agent.route({
      method: 'POST',
      path: '/api/workflows/wizard/chat',
      json: { type: 'wizard_finished', workflow: { steps } },
    });
    await agent.emit('UI_COMMAND', { surface: 'agentsDashboard', action: 'close' });
    await until(
      page,
      () => !document.querySelector('[data-testid="agents-dashboard"]'),
      null,
      'the dashboard closed',
    );
    await agent.emit('SPAWN_UI', { query: 'wizard', components: [{ type: 'workflow_wizard' }] });
    await shows('Welcome to the Workflow Wizard!');
    const input = page.getByPlaceholder('Describe the next step (e.g., "Email the results")...');
    await input.click();
    await page.keyboard.type('Email the results', { delay: 5 });
    await page.keyboard.press('Enter');
    await shows('Who sends it?');
    await shows('Agent: Mailer');
    // The box is disabled while the agent answers, which takes the focus away.
    await input.click();
    await page.keyboard.type('Mailer', { delay: 5 });
    await page.keyboard.press('Enter');
    await shows('Sorry, an error occurred: the model is offline');
    await page.getByRole('button', { name: 'Finish & Save' }).click();
    let saved = [];
    for (let i = 0; i < 50 && saved.length === 0; i += 1) {
      saved = await bodiesTo('POST', '/api/workflows');
      if (saved.length === 0) await settle(100);
    }
    assert.equal(saved.length, 1);
    assert.match(saved[0].workflow_id, /^wf_\d+_\d{1,3}$/);
    assert.deepEqual(saved[0].steps, steps);
    const chats = await bodiesTo('POST', '/api/workflows/wizard/chat');
    assert.deepEqual(
      chats.map((c) => [c.session_id, c.message]),
      [
        ['w1', 'Email the results'],
        ['w1', 'Mailer'],
        ['w1', 'Finish workflow'],
      ],
    );
  });
});
