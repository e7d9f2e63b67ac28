// The workflow canvas in the real shell with the stand-in agent on its socket: SPAWN_UI shows a
// workflow_node_editor naming a saved graph, which draws at least 720 × 480; Run colours its
// nodes through the shell's event stream. The finished run is kept as
// build/artifacts/workflow-canvas.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { overSocket, startRealDesktop } from './lib/real-desktop.mjs';

const GRAPH = {
  version: 2,
  id: '',
  name: 'Morning briefing',
  nodes: [
    { id: 't', type: 'trigger', position: { x: 0, y: 40 }, data: { label: 'Every morning' } },
    { id: 'a', type: 'agent', position: { x: 260, y: 0 }, data: { label: 'Gather news' } },
    { id: 'h', type: 'human', position: { x: 520, y: 40 }, data: { label: 'Approve' } },
  ],
  edges: [
    { id: 'e1', source: 't', target: 'a', sourceHandle: 'main', targetHandle: 'in' },
    { id: 'e2', source: 'a', target: 'h', sourceHandle: 'main', targetHandle: 'in' },
  ],
};

describe('the workflow canvas in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('workflow-shell');
    await waitFor(async () => (await desktop.agent.state()).event_streams === 1, {
      timeout: 10_000,
      what: "the shell's event stream",
    });
  });

  after(async () => {
    await desktop?.stop();
  });

  const statuses = () =>
    desktop.session.exec(() =>
      Object.fromEntries(
        [...document.querySelectorAll('[data-testid="wf-node"]')].map((c) => [
          c.dataset.nodeId,
          [c.dataset.status, getComputedStyle(c).borderTopColor],
        ]),
      ),
    );

  it('draws a saved graph and colours its nodes as it runs', async () => {
    const { agent, session } = desktop;
    const saved = await overSocket(agent.socketPath, 'POST', '/api/workflow-graphs', {
      graph: GRAPH,
    });
    const { id } = JSON.parse(saved.body);
    await agent.control('workflows', { pace_ms: 150 });
    await agent.emit('SPAWN_UI', {
      query: 'workflow',
      components: [{ type: 'workflow_node_editor', graphId: id }],
    });
    await waitFor(
      () => session.exec(() => document.querySelectorAll('[data-testid="wf-node"]').length === 3),
      { timeout: 20_000, what: 'the saved graph drawn (first load of the canvas chunk)' },
    );
    const size = await session.exec(() => {
      const box = document.querySelector('[data-testid="workflow-node-editor"]');
      return [box.offsetWidth, box.offsetHeight];
    });
    assert.ok(size[0] >= 720 && size[1] >= 480, JSON.stringify(size));
    assert.equal(
      await session.exec(() => document.querySelectorAll('.react-flow__edge').length),
      2,
    );

    const run = await session.exec(() => {
      const button = [...document.querySelectorAll('[data-testid="workflow-canvas"] button')].find(
        (b) => b.textContent.trim() === 'Run',
      );
      button.dataset.pick = 'run';
      return true;
    });
    assert.ok(run);
    await session.click(await session.find('button[data-pick="run"]'));
    await waitFor(async () => (await statuses()).h?.[0] === 'waiting_for_user', {
      timeout: 10_000,
      what: 'the run reaching the approval',
    });
    assert.deepEqual(await statuses(), {
      t: ['completed', 'rgb(52, 199, 89)'],
      a: ['completed', 'rgb(52, 199, 89)'],
      h: ['waiting_for_user', 'rgb(255, 159, 10)'],
    });
    assert.equal(
      await session.exec(() => document.querySelector('[data-testid="wf-node-running"]') !== null),
      true,
    );
    await desktop.screenshot('workflow-canvas.png');
  });
});
