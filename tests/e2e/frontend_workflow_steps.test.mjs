// The workflow steps editor in Chromium against the stand-in agent, shown by the test build's
// probe over the desktop at 1280×800: loading, the "When" card, Save, the Copilot, handing over
// to the canvas, and test runs with an approval gate.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { agentUrl, openDesktop, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { sleep, waitFor } from './lib/harness.mjs';

const post = async (path, body) => {
  const res = await fetch(`${agentUrl}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  return res.json();
};
const storeGraph = async (graph) => (await post('/api/workflow-graphs', { graph })).id;

const n = (id, type, y, data = {}) => ({ id, type, position: { x: 300, y }, data });
const e = (source, target, sourceHandle = 'main') => ({
  id: `e_${source}_${target}`,
  source,
  target,
  sourceHandle,
  targetHandle: 'in',
});
const linear = (name, trigger, steps) => ({
  version: 2,
  id: '',
  name,
  nodes: [
    n('t', 'trigger', 80, trigger),
    ...steps.map(([id, type, data], i) => n(id, type, 230 + 150 * i, data)),
  ],
  edges: steps.map(([id, type], i) => {
    const from = i === 0 ? ['t', 'trigger'] : steps[i - 1];
    const port = { human: 'approved', if: 'true' }[from[1]] ?? 'main';
    return e(from[0], id, port);
  }),
});

describe('workflow steps editor in Chromium', { timeout: 240_000 }, () => {
  let agent;
  let browser;
  let site;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-workflow-steps');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streams = async () => (await agent.state()).event_streams;
  const open = async (graphId = null, draft = null) => {
    const page = await openDesktop(browser, site, { clock: 'real' });
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    await page.evaluate(
      ([id, d]) => window.__devodizProbes.showStepsEditor(id, d),
      [graphId, draft],
    );
    return page;
  };
  const done = async (page) => {
    await page.context().close();
    await waitFor(async () => (await streams()) === 0, { what: 'the event stream closed' });
  };
  const shows = (page, selector, what) =>
    until(page, (s) => document.querySelector(s) !== null, selector, what);
  const loaded = (page) =>
    until(
      page,
      () =>
        document.querySelector('[data-testid="steps-when"]') !== null &&
        !document.body.textContent.includes('Loading workflow…'),
      null,
      'the steps',
    );
  const toast = (page, text) =>
    until(
      page,
      (t) => [...document.querySelectorAll('[role="status"]')].some((s) => s.textContent === t),
      text,
      `the toast "${text}"`,
    );
  const cards = (page) =>
    page.$$eval('[data-testid="steps-card"]', (all) =>
      all.map((c) => [c.dataset.stepId, c.dataset.stepType, c.dataset.status]),
    );
  const bodies = async (path) => (await agent.requestsTo(path)).map((r) => JSON.parse(r.body));

  it('goes straight to the canvas for a graph with a switch, and asks for "a/b" as one segment', async () => {
    const id = await storeGraph({
      version: 2,
      id: '',
      name: 'Branchy',
      nodes: [n('t', 'trigger', 80), n('s', 'switch', 230, { cases: ['a'] })],
      edges: [e('t', 's')],
    });
    let page = await open(id);
    try {
      await shows(page, '[data-testid="workflow-canvas"]', 'the canvas');
      await until(
        page,
        () => document.querySelectorAll('[data-testid="wf-node"]').length === 2,
        null,
        'its nodes',
      );
    } finally {
      await done(page);
    }
    await agent.control('requests/clear');
    page = await open('a/b');
    try {
      await toast(page, "Couldn't load the workflow.");
      assert.equal((await agent.requestsTo('/api/workflow-graphs/a%2Fb')).length, 1);
    } finally {
      await done(page);
    }
  });

  it('loads a linear graph, keeps a webhook trigger, saves the chain and handles the Copilot', async () => {
    const graph = linear('Briefing', { label: 'Hook', trigger_type: 'webhook' }, [
      [
        's1',
        'agent',
        { label: 'Ask Ann', agent_id: 'ann', agent_name: 'Ann', instruction: 'Find news' },
      ],
      ['s2', 'human', { label: 'Ask me first', prompt: 'Send it?' }],
    ]);
    const id = await storeGraph(graph);
    const page = await open(id);
    try {
      await loaded(page);
      assert.equal(await page.getByLabel('Workflow name').inputValue(), 'Briefing');
      assert.deepEqual(await cards(page), [
        ['s1', 'agent', ''],
        ['s2', 'human', ''],
      ]);
      assert.equal(
        await page.locator('[data-testid="steps-when"] button[aria-pressed="true"]').count(),
        0,
      );
      assert.match(
        await page.locator('[data-testid="steps-card"]').first().innerText(),
        /Step 1 · Agent does something/,
      );

      await agent.control('requests/clear');
      await page.getByRole('button', { name: 'Save' }).click();
      await toast(page, 'Saved ✓');
      const [saved] = await bodies('/api/workflow-graphs');
      const stored = { ...graph, id };
      assert.deepEqual(
        saved.graph.nodes.map((node) => [node.id, node.type, node.data]),
        stored.nodes.map((node) => [node.id, node.type, node.data]),
      );
      assert.equal(saved.graph.id, id);
      assert.deepEqual(
        saved.graph.edges.map((edge) => edge.sourceHandle),
        ['main', 'main'],
      );

      // A Copilot reply that is not linear changes nothing; one without a graph is refused.
      await page.getByRole('button', { name: 'Copilot' }).click();
      const instruction = page.getByLabel('Change instruction');
      await agent.route({
        method: 'POST',
        path: '/api/workflow-graphs/edit',
        json: {
          graph: {
            name: 'Split',
            nodes: [n('t', 'trigger', 0), n('x', 'switch', 1)],
            edges: [e('t', 'x')],
          },
        },
      });
      await instruction.pressSequentially('add a branch');
      await instruction.press('Enter');
      await toast(page, 'That change needs the canvas view — open it to see the result.');
      assert.equal((await cards(page)).length, 2);
      assert.equal(await page.getByLabel('Workflow name').inputValue(), 'Briefing');
      await agent.route({
        method: 'POST',
        path: '/api/workflow-graphs/edit',
        json: { graph: [1] },
      });
      await page.getByRole('button', { name: 'Apply change' }).click();
      await toast(page, "Couldn't apply that change — try rephrasing.");

      // A usable change, then Undo.
      await agent.route({
        method: 'POST',
        path: '/api/workflow-graphs/edit',
        json: {
          graph: linear('Shorter', { trigger_type: 'manual' }, [
            ['s9', 'human', { prompt: 'Go?' }],
          ]),
        },
      });
      await page.getByRole('button', { name: 'Apply change' }).click();
      await toast(page, 'Change applied ✓');
      assert.deepEqual(
        (await cards(page)).map((c) => c[0]),
        ['s9'],
      );
      assert.equal(await page.getByLabel('Workflow name').inputValue(), 'Shorter');
      await page.getByRole('button', { name: 'Undo' }).click();
      assert.deepEqual(
        (await cards(page)).map((c) => c[0]),
        ['s1', 's2'],
      );
      assert.equal(await page.getByLabel('Workflow name').inputValue(), 'Briefing');
      const [edit] = await bodies('/api/workflow-graphs/edit');
      assert.equal(edit.instruction, 'add a branch');
    } finally {
      await done(page);
    }
  });

  it('saves edits before opening the canvas, and opens a composed draft that is not linear whole', async () => {
    const id = await storeGraph(
      linear('Plain', { trigger_type: 'manual' }, [
        ['s1', 'if', { label: 'Only continue if…', condition: 'x' }],
      ]),
    );
    let page = await open(id);
    try {
      await loaded(page);
      const condition = page.getByLabel('Condition');
      await condition.press('End');
      await condition.pressSequentially(' > 1');
      await page.getByRole('button', { name: 'Open in canvas' }).click();
      await shows(page, '[data-testid="workflow-canvas"]', 'the canvas');
      await until(
        page,
        () =>
          document.querySelector('[data-node-id="s1"] [data-testid="wf-node-summary"]')
            ?.textContent === 'x > 1',
        null,
        'the edited condition on the canvas',
      );
    } finally {
      await done(page);
    }

    const draft = {
      version: 2,
      id: '',
      name: 'Composed',
      nodes: [
        n('t', 'trigger', 0),
        n('l', 'loop', 150),
        n('a', 'agent', 300),
        n('b', 'agent', 450),
      ],
      edges: [e('t', 'l'), e('l', 'a', 'loop'), e('l', 'b', 'done')],
    };
    page = await open(null, draft);
    try {
      await shows(page, '[data-testid="workflow-canvas"]', 'the canvas');
      await until(
        page,
        () => document.querySelectorAll('[data-testid="wf-node"]').length === 4,
        null,
        'all four nodes',
      );
      assert.equal(await page.getByLabel('Workflow name').inputValue(), 'Composed');
    } finally {
      await done(page);
    }
  });

  it('runs a test: status rings, the gate, Approve and Reject, and only its own events', async () => {
    await agent.control('workflows', { pace_ms: 40, failing: [] });
    const id = await storeGraph(
      linear('Gated', { trigger_type: 'manual' }, [
        ['g1', 'human', { label: 'Ask me first', prompt: 'Send the briefing?' }],
        ['h2', 'human', { label: 'Ask me first', prompt: 'Really?' }],
      ]),
    );
    const page = await open(id);
    try {
      await loaded(page);
      await agent.control('requests/clear');
      await page.getByRole('button', { name: 'Test run' }).click();
      await shows(page, '[data-testid="steps-gate"]', 'the gate');
      assert.match(await page.getByTestId('steps-gate').innerText(), /Send the briefing\?/);
      const first = page.locator('[data-testid="steps-card"][data-step-id="g1"]');
      assert.equal(await first.getAttribute('data-status'), 'waiting_for_user');
      assert.match(await first.innerText(), /Waiting for you/);
      await page.getByRole('button', { name: 'Approve' }).click();
      await until(
        page,
        () => document.querySelector('[data-step-id="g1"]')?.dataset.status === 'completed',
        null,
        'g1 done',
      );
      const runId = await page.getByTestId('workflow-steps-editor').getAttribute('data-run-id');
      const [answer] = await bodies(`/api/workflows/${runId}/intervene`);
      assert.deepEqual(answer, { step_id: 'g1', data: { approved: true } });
      await shows(page, '[data-testid="steps-gate"]', 'the second gate');
      assert.equal(
        await first.evaluate((c) => getComputedStyle(c).boxShadow.includes('rgb(52, 199, 89)')),
        true,
      );
      await page.getByRole('button', { name: 'Reject' }).click();
      await toast(page, 'Run failed — check the red step.');
      assert.equal(await page.locator('[data-step-id="h2"]').getAttribute('data-status'), 'failed');

      // Approving all the way.
      await page.getByRole('button', { name: 'Test run' }).click();
      for (const step of ['g1', 'h2']) {
        await until(
          page,
          (s) =>
            document.querySelector(`[data-step-id="${s}"] [data-testid="steps-gate"]`) !== null,
          step,
          `the gate of ${step}`,
          // The stand-in plays the run on timers, which a loaded machine stretches.
          30_000,
        );
        await page.getByRole('button', { name: 'Approve' }).click();
      }
      await toast(page, 'Run finished ✓');

      // Events before the run's reply, and of another run, change nothing.
      await agent.route({
        method: 'POST',
        path: '/api/workflow-graphs/run',
        json: { workflow_id: 'mine' },
        delay_ms: 800,
      });
      await page.getByRole('button', { name: 'Test run' }).click();
      await sleep(200);
      await agent.emit('workflow_node_status', {
        workflow_id: 'mine',
        node_id: 'g1',
        status: 'failed',
      });
      await until(
        page,
        () =>
          document.querySelector('[data-testid="workflow-steps-editor"]').dataset.runId === 'mine',
        null,
        'the run id',
      );
      await agent.emit('workflow_node_status', {
        workflow_id: 'other',
        node_id: 'h2',
        status: 'failed',
      });
      await agent.emit('workflow_node_status', {
        workflow_id: 'mine',
        node_id: 'h2',
        status: 'running',
      });
      await until(
        page,
        () => document.querySelector('[data-step-id="h2"]')?.dataset.status === 'running',
        null,
        'h2 running',
      );
      assert.equal(await page.locator('[data-step-id="g1"]').getAttribute('data-status'), '');
      await page.getByRole('button', { name: 'Stop' }).click();
      await waitFor(
        async () => (await agent.requestsTo('/api/workflows/mine/interrupt')).length === 1,
        { what: 'the interrupt' },
      );
    } finally {
      await done(page);
    }
  });
});
