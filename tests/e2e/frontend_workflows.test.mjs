// The workflow canvas in Chromium against the stand-in agent, placed by SPAWN_UI as the
// component workflow_node_editor on the plain-browser event path, at 1280×800: building a
// graph from the palette, saving it, editing ports and JSON fields, and following runs.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { agentUrl, openDesktop, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const post = async (path, body) => {
  const res = await fetch(`${agentUrl}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: res.status, json: await res.json().catch(() => null) };
};

/** Stores `graph` in the stand-in; resolves with its id. */
const storeGraph = async (graph) => (await post('/api/workflow-graphs', { graph })).json.id;

const n = (id, type, x, y, data = {}) => ({ id, type, position: { x, y }, data });
const e = (source, target, sourceHandle = 'main') => ({
  id: `e_${source}_${sourceHandle}_${target}`,
  source,
  target,
  sourceHandle,
  targetHandle: 'in',
});

describe('workflow canvas in Chromium', { timeout: 240_000 }, () => {
  let agent;
  let browser;
  let site;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-workflows');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streams = async () => (await agent.state()).event_streams;

  // A fresh desktop showing one editor; the page clock runs (the flow view draws on frames).
  const editor = async (spec = {}) => {
    const page = await openDesktop(browser, site, { clock: 'real' });
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    await agent.emit('SPAWN_UI', {
      query: 'probe',
      components: [{ type: 'workflow_node_editor', ...spec }],
    });
    await until(
      page,
      () => document.querySelector('[data-testid="workflow-canvas"] .react-flow__pane') !== null,
      null,
      'the canvas',
    );
    return page;
  };
  const done = async (page) => {
    await page.context().close();
    await waitFor(async () => (await streams()) === 0, { what: 'the event stream closed' });
  };
  const nodeIds = (page) =>
    page.$$eval('[data-testid="wf-node"]', (cards) => cards.map((c) => c.dataset.nodeId));
  const edgeCount = (page) => page.locator('.react-flow__edge').count();
  const toast = (page, text) =>
    until(
      page,
      (t) => [...document.querySelectorAll('[role="status"]')].some((s) => s.textContent === t),
      text,
      `the toast "${text}"`,
    );
  const card = (page, id) => page.locator(`[data-testid="wf-node"][data-node-id="${id}"]`);
  const handle = (page, id, port, kind) =>
    page.locator(`.react-flow__handle.${kind}[data-nodeid="${id}"][data-handleid="${port}"]`);
  // Drags from one port to another with the mouse, as a person draws an edge.
  // The widget layer eases a widget to its place when its size changes: a port is aimed at
  // once it stands still.
  const steadyBox = async (locator) => {
    let last = null;
    return waitFor(
      async () => {
        const box = await locator.boundingBox();
        const still =
          last && box && Math.abs(box.x - last.x) < 0.5 && Math.abs(box.y - last.y) < 0.5;
        last = box;
        return still ? box : null;
      },
      { interval: 150, what: 'a port standing still' },
    );
  };
  const drawEdge = async (page, from, to) => {
    const a = await steadyBox(from);
    const b = await steadyBox(to);
    await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
    await page.mouse.down();
    await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 8 });
    await page.mouse.up();
  };
  const bodiesTo = async (path) =>
    (await agent.requestsTo(path)).map((request) => JSON.parse(request.body));

  it('builds a new graph from the palette and saves it, then saves it again by its id', async () => {
    await agent.control('requests/clear');
    const page = await editor();
    try {
      const size = await page
        .getByTestId('workflow-node-editor')
        .evaluate((c) => [c.offsetWidth, c.offsetHeight]);
      assert.ok(size[0] >= 720 && size[1] >= 480, JSON.stringify(size));
      const [trigger] = await nodeIds(page);
      assert.equal((await nodeIds(page)).length, 1);
      assert.equal(await card(page, trigger).getAttribute('data-node-type'), 'trigger');
      assert.equal(await edgeCount(page), 0);
      assert.equal(await page.getByRole('button', { name: 'Back' }).count(), 0);

      // Dragged with the mouse from the palette onto the canvas.
      const from = await page.locator('[data-palette-type="agent"]').boundingBox();
      const pane = await page.locator('.react-flow__pane').boundingBox();
      await page.mouse.move(from.x + 20, from.y + from.height / 2);
      await page.mouse.down();
      // Up and right of the trigger, which the first fit put in the middle.
      await page.mouse.move(pane.x + pane.width - 260, pane.y + 60, { steps: 10 });
      await page.mouse.move(pane.x + pane.width - 240, pane.y + 80, { steps: 4 });
      await page.mouse.up();
      await until(
        page,
        () => document.querySelectorAll('[data-testid="wf-node"]').length === 2,
        null,
        'the dropped node',
      );
      const agentId = (await nodeIds(page)).find((id) => id !== trigger);
      assert.match(agentId, /^agent_/);
      assert.equal(await card(page, agentId).getAttribute('data-selected'), 'true');
      assert.equal(await page.getByTestId('wf-inspector').isVisible(), true);

      // Fitted, then drawn smaller, so that neither port sits under the mini-map.
      await page.getByRole('button', { name: 'Fit view', exact: true }).click();
      await page.getByRole('button', { name: 'Zoom Out' }).click();
      await page.waitForTimeout(300);
      await drawEdge(
        page,
        handle(page, trigger, 'main', 'source'),
        handle(page, agentId, 'in', 'target'),
      );
      await until(
        page,
        () => document.querySelectorAll('.react-flow__edge').length === 1,
        null,
        'the edge',
      );
      // Drawing it again adds nothing.
      await drawEdge(
        page,
        handle(page, trigger, 'main', 'source'),
        handle(page, agentId, 'in', 'target'),
      );

      await page.getByRole('button', { name: 'Save' }).click();
      await toast(page, 'Saved ✓');
      const [first] = await bodiesTo('/api/workflow-graphs');
      const { graph } = first;
      assert.equal(graph.version, 2);
      assert.equal(graph.id, '');
      assert.equal(graph.name, 'Untitled Workflow');
      assert.deepEqual(
        graph.nodes.map((node) => node.type),
        ['trigger', 'agent'],
      );
      for (const node of graph.nodes) {
        assert.ok(Number.isInteger(node.position.x) && Number.isInteger(node.position.y));
        assert.equal('_status' in node.data, false);
      }
      assert.deepEqual(graph.edges, [
        {
          id: `e_${trigger}_main_${agentId}`,
          source: trigger,
          target: agentId,
          sourceHandle: 'main',
          targetHandle: 'in',
        },
      ]);

      await page.getByRole('button', { name: 'Save' }).click();
      await waitFor(async () => (await bodiesTo('/api/workflow-graphs')).length === 2, {
        what: 'the second save',
      });
      const [, second] = await bodiesTo('/api/workflow-graphs');
      assert.match(second.graph.id, /^wfg_\d+$/);

      await agent.route({
        method: 'POST',
        path: '/api/workflow-graphs',
        status: 422,
        json: { detail: { errors: ['Trigger must lead somewhere', 'Second'] } },
      });
      await page.getByRole('button', { name: 'Save' }).click();
      await toast(page, 'Trigger must lead somewhere');
    } finally {
      await done(page);
    }
  });

  it('asks for a graph named "a/b" as one path segment, and says when it cannot load', async () => {
    await agent.control('requests/clear');
    const page = await editor({ graphId: 'a/b' });
    try {
      await toast(page, 'Failed to load workflow');
      assert.equal((await agent.requestsTo('/api/workflow-graphs/a%2Fb')).length, 1);
      assert.equal(await page.locator('[data-testid="wf-node"]').count(), 0);
    } finally {
      await done(page);
    }
  });

  it('prunes the edges of a removed or renamed case, refuses self-edges and foreign drops, and keeps JSON apart', async () => {
    const id = await storeGraph({
      version: 2,
      id: '',
      name: 'Branches',
      nodes: [
        n('t', 'trigger', 0, 0, { label: 'Start', trigger_type: 'manual' }),
        n('sw', 'switch', 250, 0, { label: 'Route', expression: '$t.kind', cases: ['a', 'b'] }),
        n('x1', 'action', 550, -120, { label: 'One', action: 'A', args: { first: 1 } }),
        n('x2', 'action', 550, 120, { label: 'Two', action: 'B', args: { second: 2 } }),
      ],
      edges: [e('t', 'sw'), e('sw', 'x1', 'case:a'), e('sw', 'x2', 'case:b')],
    });
    const page = await editor({ workflow_id: id });
    try {
      await until(
        page,
        () => document.querySelectorAll('.react-flow__edge').length === 3,
        null,
        'the stored edges',
      );
      await card(page, 'sw').click();
      await page.getByRole('button', { name: 'Remove Cases 1' }).click();
      await until(
        page,
        () => document.querySelectorAll('.react-flow__edge').length === 2,
        null,
        'case a pruned',
      );
      const caseB = page.getByRole('textbox', { name: 'Cases 1', exact: true });
      await caseB.press('End');
      await caseB.pressSequentially('x');
      await until(
        page,
        () => document.querySelectorAll('.react-flow__edge').length === 1,
        null,
        'case b pruned',
      );
      assert.deepEqual(
        await page.$$eval('[data-node-id="sw"] [data-testid="wf-node-port"]', (ports) =>
          ports.map((p) => p.dataset.port),
        ),
        ['case:bx', 'default'],
      );

      // A self-connection adds nothing.
      await drawEdge(
        page,
        handle(page, 'x1', 'main', 'source'),
        handle(page, 'x1', 'in', 'target'),
      );
      // A drop carrying other drag data adds nothing.
      await page.locator('.react-flow__pane').evaluate((pane) => {
        const data = new DataTransfer();
        data.setData('text/plain', 'agent');
        const box = pane.getBoundingClientRect();
        for (const type of ['dragover', 'drop']) {
          pane.dispatchEvent(
            new DragEvent(type, {
              bubbles: true,
              cancelable: true,
              dataTransfer: data,
              clientX: box.left + 50,
              clientY: box.top + 50,
            }),
          );
        }
      });
      await page.waitForTimeout(300);
      assert.equal(await edgeCount(page), 1);
      assert.equal((await nodeIds(page)).length, 4);

      const args = page.getByLabel('Arguments');
      const fit = page.getByRole('button', { name: 'Fit view', exact: true });
      await fit.click();
      await card(page, 'x1').click();
      assert.deepEqual(JSON.parse(await args.inputValue()), { first: 1 });
      await fit.click();
      await card(page, 'x2').click();
      assert.deepEqual(JSON.parse(await args.inputValue()), { second: 2 });
      await args.press('ControlOrMeta+End');
      await args.pressSequentially('x');
      assert.equal(await args.getAttribute('aria-invalid'), 'true');
      assert.match(await page.getByTestId('wf-json-error').textContent(), /JSON|Unexpected/);
      assert.equal(
        await args.evaluate((a) => getComputedStyle(a).borderTopColor),
        'rgb(255, 59, 48)',
      );
      await agent.control('requests/clear');
      await page.getByRole('button', { name: 'Save' }).click();
      await toast(page, 'Saved ✓');
      const [{ graph }] = await bodiesTo('/api/workflow-graphs');
      assert.equal(graph.id, id);
      assert.deepEqual(graph.nodes.find((node) => node.id === 'x2').data.args, { second: 2 });
      assert.deepEqual(graph.nodes.find((node) => node.id === 'sw').data.cases, ['bx']);
    } finally {
      await done(page);
    }
  });

  it('follows its runs: status colours, a failing node, other runs ignored, Stop', async () => {
    const id = await storeGraph({
      version: 2,
      id: '',
      name: 'Chain',
      nodes: [
        n('t', 'trigger', 0, 0),
        n('a', 'agent', 250, 0),
        n('b', 'action', 500, 0, { action: 'X' }),
      ],
      edges: [e('t', 'a'), e('a', 'b')],
    });
    await agent.control('workflows', { pace_ms: 40, failing: [] });
    const page = await editor({ graphId: id });
    const status = (node) => card(page, node).getAttribute('data-status');
    try {
      await until(
        page,
        () => document.querySelectorAll('.react-flow__edge').length === 2,
        null,
        'the graph',
      );
      await agent.control('requests/clear');
      await page.getByRole('button', { name: 'Run' }).click();
      await toast(page, 'Run finished ✓');
      for (const node of ['t', 'a', 'b']) assert.equal(await status(node), 'completed');
      assert.equal(
        await card(page, 'b').evaluate((c) => getComputedStyle(c).borderTopColor),
        'rgb(52, 199, 89)',
      );
      const [{ graph: sent }] = await bodiesTo('/api/workflow-graphs/run');
      assert.ok(sent.nodes.every((node) => !('_status' in node.data)));

      // A second run while the statuses show, with a node that fails.
      await agent.control('workflows', { failing: ['a'] });
      await page.getByRole('button', { name: 'Run' }).click();
      await toast(page, 'Run finished with errors');
      assert.equal(await status('a'), 'failed');
      assert.equal(await status('b'), '');
      const [, { graph: again }] = await bodiesTo('/api/workflow-graphs/run');
      assert.ok(again.nodes.every((node) => !('_status' in node.data)));

      // A slow run: another run's events change nothing; Stop posts the interrupt.
      await agent.control('workflows', { pace_ms: 1500, failing: [] });
      await page.getByRole('button', { name: 'Run' }).click();
      await until(
        page,
        () => document.querySelector('[data-testid="workflow-canvas"]').dataset.running === 'true',
        null,
        'running',
      );
      await agent.emit('workflow_node_status', {
        workflow_id: 'someone-else',
        node_id: 'b',
        status: 'failed',
      });
      await agent.emit('workflow_completed', { workflow_id: 'someone-else', success: false });
      await page.waitForTimeout(300);
      assert.equal(await status('b'), '');
      assert.equal(await page.getByRole('button', { name: 'Stop' }).isVisible(), true);
      await page.getByRole('button', { name: 'Stop' }).click();
      // The third run is the stand-in's latest: its id is the last one it handed out.
      const interrupts = async () =>
        (await agent.requests()).filter((r) =>
          /^\/api\/workflows\/run_\d+\/interrupt$/.test(r.target),
        );
      await waitFor(async () => (await interrupts()).length === 1, { what: 'the interrupt' });
      assert.equal(await page.getByRole('button', { name: 'Run' }).isVisible(), true);
    } finally {
      await agent.control('workflows', { pace_ms: 60, failing: [] });
      await done(page);
    }
  });

  it('the stand-in refuses bad graphs and unknown runs', async () => {
    const results = await Promise.all([
      post('/api/workflow-graphs', {
        graph: { nodes: [n('a', 'agent', 0, 0)], edges: [e('a', 'gone')] },
      }),
      post('/api/workflow-graphs', { graph: 'x' }),
      post('/api/workflow-graphs/run', {}),
      post('/api/workflow-graphs/run', { graph_id: 'nope' }),
      post('/api/workflows/nope/interrupt', {}),
      post('/api/workflows/nope/intervene', { step_id: 's', data: { approved: true } }),
      post('/_test/workflows', { pace_ms: -1 }),
    ]);
    assert.deepEqual(
      results.map((r) => r.status),
      [422, 400, 400, 404, 404, 404, 400],
    );
    assert.deepEqual(results[0].json.detail.errors, [
      'Edge e_a_main_gone names a missing node: gone',
    ]);
  });
});
