// The workflow steps editor in the real shell with the stand-in agent on its socket: a test run
// stops at the approval step, whose gate shows its prompt (kept as
// build/artifacts/workflow-steps-gate.png); "Approve" sends the answer and the run finishes.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { overSocket, startRealDesktop } from './lib/real-desktop.mjs';

const node = (id, type, y, data) => ({ id, type, position: { x: 300, y }, data });
const GRAPH = {
  version: 2,
  id: '',
  name: 'Evening summary',
  nodes: [
    node('t', 'trigger', 80, { label: 'I run it', trigger_type: 'manual' }),
    node('g', 'human', 230, { label: 'Ask me first', prompt: 'Send the summary?' }),
  ],
  edges: [{ id: 'e0', source: 't', target: 'g', sourceHandle: 'main', targetHandle: 'in' }],
};

describe('the workflow steps editor in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('workflow-steps-shell');
    await waitFor(async () => (await desktop.agent.state()).event_streams === 1, {
      timeout: 10_000,
      what: "the shell's event stream",
    });
  });

  after(async () => {
    await desktop?.stop();
  });

  const shown = (css, what, timeout = 10_000) =>
    waitFor(() => desktop.session.exec((s) => document.querySelector(s) !== null, css), {
      timeout,
      what,
    });
  const clickButton = async (name) => {
    const { session } = desktop;
    const found = await session.exec((label) => {
      const button = [
        ...document.querySelectorAll('[data-testid="workflow-steps-editor"] button'),
      ].find((b) => b.textContent.trim() === label && !b.disabled);
      if (!button) return false;
      button.dataset.pick = label;
      return true;
    }, name);
    assert.ok(found, `an enabled "${name}" button`);
    await session.click(await session.find(`button[data-pick="${name}"]`));
    await session.exec((label) => {
      delete document.querySelector(`button[data-pick="${label}"]`)?.dataset.pick;
    }, name);
  };

  it('waits at the approval, shows its prompt and finishes once approved', async () => {
    const { agent, session } = desktop;
    const saved = await overSocket(agent.socketPath, 'POST', '/api/workflow-graphs', {
      graph: GRAPH,
    });
    const { id } = JSON.parse(saved.body);
    await agent.control('workflows', { pace_ms: 100 });
    await session.exec((graphId) => window.__devodizProbes.showStepsEditor(graphId), id);
    await shown('[data-testid="steps-card"][data-step-id="g"]', 'the approval step', 20_000);

    await clickButton('Test run');
    await shown('[data-testid="steps-gate"]', 'the open gate');
    const gate = await session.exec(() => ({
      text: document.querySelector('[data-testid="steps-gate"]').textContent,
      status: document.querySelector('[data-step-id="g"]').dataset.status,
      chip: document.querySelector('[data-step-id="g"]').textContent.includes('Waiting for you'),
    }));
    assert.deepEqual(gate, {
      text: 'Send the summary?ApproveReject',
      status: 'waiting_for_user',
      chip: true,
    });
    await desktop.screenshot('workflow-steps-gate.png');

    await clickButton('Approve');
    await waitFor(
      () =>
        session.exec(() =>
          [...document.querySelectorAll('[role="status"]')].some(
            (s) => s.textContent === 'Run finished ✓',
          ),
        ),
      { timeout: 10_000, what: '"Run finished ✓" after the approval' },
    );
    const runId = await session.exec(
      () => document.querySelector('[data-testid="workflow-steps-editor"]').dataset.runId,
    );
    assert.equal(runId, '');
    const answers = (await agent.requests()).filter((r) => /\/intervene$/.test(r.target));
    assert.deepEqual(
      answers.map((r) => JSON.parse(r.body)),
      [{ step_id: 'g', data: { approved: true } }],
    );
  });
});
