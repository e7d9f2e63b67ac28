// The data widgets in the real shell: SPAWN_UI from the stand-in on its socket draws a
// data-bound value, a node graph and a pipeline in their frames (the screenshot
// data-widgets.png), and a WebDriver mouse drag inside the graph pans it and leaves its frame
// where it was.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { sleep, waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

// What each widget shows, and the graph's frame and layer.
function drawn() {
  const graph = document.querySelector('[data-testid="node-graph"]');
  const frame = graph?.closest('[data-testid="widget-frame"]');
  const box = frame?.getBoundingClientRect();
  return {
    frames: document.querySelectorAll('[data-testid="widget-frame"]').length,
    metric: document.querySelector('[data-testid="data-metric"]')?.textContent ?? null,
    nodes: document.querySelectorAll('[data-testid="graph-node"]').length,
    stages: [...document.querySelectorAll('[data-testid="stage-row"]')].map(
      (r) => r.dataset.status,
    ),
    summary: [...document.querySelectorAll('[data-testid="stage-summary"]')].at(-1)?.textContent,
    layer: document.querySelector('[data-testid="graph-layer"]')?.style.transform ?? null,
    frame: box ? [Math.round(box.left), Math.round(box.top)] : null,
  };
}

// The layer's pan in px; WebKit writes a translate with no vertical part as one value.
function panOf(layer) {
  const match = /translate\((-?[\d.]+)px(?:, (-?[\d.]+)px)?\)/.exec(layer ?? '');
  return match ? [Number(match[1]), Number(match[2] ?? 0)] : null;
}

describe('data widgets in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('data-widgets');
    await waitFor(async () => (await desktop.agent.state()).event_streams === 1, {
      what: "the shell's event stream",
    });
  });

  after(async () => {
    await desktop?.stop();
  });

  const now = () => desktop.session.exec(drawn);

  it('draws a data-bound value, a node graph and a pipeline; a drag in the graph pans only it', async () => {
    await desktop.agent.emit('SPAWN_UI', {
      query: 'data widgets',
      components: [
        {
          type: 'data_bound',
          dataSource: '/api/health',
          display: 'metric',
          refreshMs: 0,
          label: 'Health',
        },
        {
          type: 'node_graph',
          title: 'Topics',
          nodes: [
            { id: 'a', label: 'Shell', color: '#FF9500', size: 'large' },
            { id: 'b', label: 'Agent', color: 0xff34c759 },
            { id: 'c', label: 'Widgets' },
          ],
          edges: [
            { from: 'a', to: 'b' },
            { from: 'a', to: 'c' },
          ],
        },
        {
          type: 'pipeline',
          stages: [
            { stage: 'fetch', url: '/api/items' },
            { stage: 'filter', field: 'done', value: true },
            { stage: 'count' },
          ],
        },
      ],
    });
    const ready = await waitFor(
      async () => {
        const state = await now();
        const done = state.stages.length === 3 && state.stages.every((s) => s === 'done');
        return state.frames === 3 && state.metric === 'ok' && state.nodes === 3 && done && state;
      },
      { timeout: 20_000, what: 'the three widgets drawn in their frames' },
    );
    assert.equal(ready.summary, 'count');
    assert.deepEqual(panOf(ready.layer), [0, 0]);
    // Let the frames finish gliding into place before the picture and the drag.
    let last = '';
    await waitFor(
      async () => {
        const text = JSON.stringify((await now()).frame);
        const same = text === last;
        last = text;
        if (!same) await sleep(300);
        return same;
      },
      { timeout: 15_000, what: 'the graph frame at rest' },
    );
    await desktop.screenshot('data-widgets.png');

    const before = await now();
    const area = await desktop.session.find('[data-testid="graph-area"]');
    await desktop.session.drag(area, 80, 40);
    const afterDrag = await waitFor(
      async () => {
        const state = await now();
        return state.layer !== before.layer && state;
      },
      { timeout: 10_000, what: 'the graph panned' },
    );
    const pan = panOf(afterDrag.layer);
    assert.ok(pan && pan[0] > 0 && pan[1] > 0, afterDrag.layer);
    await sleep(500);
    assert.deepEqual((await now()).frame, before.frame, 'the frame stayed where it was');
  });
});
