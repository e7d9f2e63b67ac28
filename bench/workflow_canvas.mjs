// A stored workflow of 300 nodes and 400 edges opened in the canvas editor, in Chromium (the
// interface's test build against a stand-in agent on a port of its own): the time from the
// SPAWN_UI event to the fitted view (every node drawn and the view fitted), and the frame
// intervals (requestAnimationFrame deltas) while one node is dragged across the canvas.
//   node bench/workflow_canvas.mjs
//   AGENT_BIN and FRONTEND_DIST (build/test/frontend-dist-e2e) as for the suites. Goal: drag
//   p95 ≤ 16 ms.
//
// Figures (headless Chromium, 1920×1080, the shared 8-core machine at load 42-52 while other
// builds ran; goal not met on this machine): opening to the fitted view 2.8 s; drag p50 16.7 ms,
// p95 167 ms, max 1.2 s. Not yet measured on a quiet machine.
import { agentUrl } from '../tests/e2e/lib/frontend-page.mjs';
import { waitFor } from '../tests/e2e/lib/harness.mjs';
import { frameFigures } from './lib/figures.mjs';
import { withChromiumDesktop } from './lib/page-bench.mjs';

const NODES = 300;
const EDGES = 400;
const DRAG_STEPS = 120;
const TYPES = ['agent', 'action', 'if', 'set', 'noop', 'human', 'merge'];

function bigGraph() {
  const nodes = [{ id: 'n0', type: 'trigger', position: { x: 0, y: 0 }, data: {} }];
  for (let i = 1; i < NODES; i += 1) {
    nodes.push({
      id: `n${i}`,
      type: TYPES[i % TYPES.length],
      position: { x: (i % 20) * 240, y: Math.floor(i / 20) * 140 },
      data: { label: `Step ${i}` },
    });
  }
  const edges = [];
  // A chain through every node, then cross links to the row below.
  for (let i = 1; i < NODES; i += 1) edges.push([i - 1, i]);
  for (let i = 0; edges.length < EDGES; i += 1) edges.push([i, (i + 21) % NODES]);
  const port = (i) => ({ if: 'true', human: 'approved' })[nodes[i].type] ?? 'main';
  return {
    version: 2,
    id: '',
    name: 'Bench',
    nodes,
    edges: edges.map(([a, b], k) => ({
      id: `e${k}`,
      source: `n${a}`,
      target: `n${b}`,
      sourceHandle: port(a),
      targetHandle: 'in',
    })),
  };
}

const result = await withChromiumDesktop(
  'bench-workflow-canvas',
  '[data-testid="desktop"]',
  async ({ page, agent }) => {
    await waitFor(async () => (await agent.state()).event_streams === 1, {
      what: 'events',
    });
    const saved = await fetch(`${agentUrl}/api/workflow-graphs`, {
      method: 'POST',
      body: JSON.stringify({ graph: bigGraph() }),
    });
    const { id } = await saved.json();
    // The canvas chunk once, so the figure is the graph's and not the first download's.
    await agent.emit('SPAWN_UI', {
      query: 'warm',
      components: [{ type: 'workflow_node_editor' }],
    });
    await page.waitForSelector('[data-testid="workflow-canvas"] .react-flow__pane');
    const started = await page.evaluate(() => performance.now());
    await agent.emit('SPAWN_UI', {
      query: 'bench',
      components: [{ type: 'workflow_node_editor', graphId: id }],
    });
    const opened = await page.waitForFunction(
      (count) => {
        const cards = document.querySelectorAll('[data-testid="wf-node"]');
        const viewport = document
          .querySelector('[data-node-id="n150"]')
          ?.closest('.react-flow__viewport');
        const scale = viewport ? new DOMMatrix(getComputedStyle(viewport).transform).a : 1;
        return cards.length >= count && scale < 1 ? performance.now() : null;
      },
      NODES,
      { timeout: 120_000, polling: 'raf' },
    );
    const openMs = (await opened.jsonValue()) - started;

    const card = page.locator('[data-node-id="n150"]').first();
    const box = await card.boundingBox();
    await page.evaluate(() => {
      window.__frames = [];
      let last = 0;
      const tick = (t) => {
        if (last) window.__frames.push(t - last);
        last = t;
        if (!window.__stop) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await page.mouse.move(box.x + 20, box.y + 10);
    await page.mouse.down();
    for (let i = 1; i <= DRAG_STEPS; i += 1) {
      await page.mouse.move(box.x + 20 + i * 2, box.y + 10 + i);
    }
    await page.mouse.up();
    const deltas = await page.evaluate(() => {
      window.__stop = true;
      return window.__frames;
    });
    return { openToFittedMs: Math.round(openMs), drag: frameFigures(deltas) };
  },
);
console.log('chromium', JSON.stringify(result));
