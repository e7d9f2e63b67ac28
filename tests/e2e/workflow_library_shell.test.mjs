// The workflow library in the real shell, full screen at 1280 × 800, with the stand-in agent on
// its socket: the agents dashboard's Workflows tab lists the saved graphs with their pictures,
// reached through the shell's own request path. Kept as build/artifacts/workflow-library.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { overSocket, startRealDesktop } from './lib/real-desktop.mjs';

/** The dashboard's lazily loaded tab and the library's first round through the shell. */
const LIBRARY_SHOWN_MS = 20_000;
/** The shell's event stream opens within a few seconds of the desktop. */
const EVENT_STREAM_MS = 10_000;

const node = (id, type, x, y, data = {}) => ({ id, type, position: { x, y }, data });
const edge = (source, target, sourceHandle = 'main') => ({
  id: `e_${source}_${target}`,
  source,
  target,
  sourceHandle,
  targetHandle: 'in',
});

const GRAPHS = [
  {
    name: 'Morning news brief',
    nodes: [
      node('t', 'trigger', 0, 0, { trigger_type: 'schedule', daily_time: '09:00' }),
      node('a', 'agent', 0, 150, { agent_name: 'Researcher' }),
      node('b', 'action', 0, 300, { agent: 'mailer', action: 'SEND_EMAIL' }),
    ],
    edges: [edge('t', 'a'), edge('a', 'b')],
  },
  {
    name: 'Inbox triage',
    nodes: [
      node('t', 'trigger', 0, 100, { trigger_type: 'schedule', interval_minutes: 30 }),
      node('i', 'if', 250, 100),
      node('y', 'agent', 500, 0, { agent_name: 'Summariser' }),
      node('h', 'human', 500, 200),
      node('m', 'merge', 750, 100),
    ],
    edges: [
      edge('t', 'i'),
      edge('i', 'y', 'true'),
      edge('i', 'h', 'false'),
      edge('y', 'm'),
      edge('h', 'm', 'approved'),
    ],
  },
  { name: 'Empty idea', nodes: [], edges: [] },
];

describe('the workflow library in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('workflow-library-shell');
    await waitFor(async () => (await desktop.agent.state()).event_streams === 1, {
      timeout: EVENT_STREAM_MS,
      what: "the shell's event stream",
    });
  });

  after(async () => {
    await desktop?.stop();
  });

  it("lists the stand-in's graphs with their pictures in the Workflows tab", async () => {
    const { agent, session } = desktop;
    for (const graph of GRAPHS) {
      const saved = await overSocket(agent.socketPath, 'POST', '/api/workflow-graphs', {
        graph: { version: 2, id: '', ...graph },
      });
      assert.equal(saved.status, 200, saved.body);
    }
    await agent.control('requests/clear');
    await agent.emit('UI_COMMAND', {
      surface: 'agentsDashboard',
      action: 'open',
      params: { tab: 'workflows' },
    });
    await waitFor(
      () =>
        session.exec(() => document.querySelectorAll('[data-testid="graph-card"]').length === 3),
      { timeout: LIBRARY_SHOWN_MS, what: 'three cards in the library' },
    );
    const cards = await session.exec(() =>
      [...document.querySelectorAll('[data-testid="graph-card"]')].map((card) => {
        const preview = card.querySelector('[data-testid="graph-preview"]');
        return {
          name: card.querySelector('h3').textContent,
          steps: card.querySelector('[data-testid="graph-steps"]').textContent,
          chips: [...card.querySelectorAll('[data-testid="graph-chips"] span')].map(
            (c) => c.textContent,
          ),
          boxes: preview.querySelectorAll('rect').length,
          curves: preview.querySelectorAll('path').length,
          // The laid-out size: the dashboard's frame may still be scaling in.
          size: [preview.clientWidth, preview.clientHeight],
          empty: preview.textContent,
        };
      }),
    );
    assert.deepEqual(cards, [
      {
        name: 'Morning news brief',
        steps: '2 steps',
        chips: ['Daily at 09:00', 'Researcher', 'mailer'],
        boxes: 3,
        curves: 2,
        size: [252, 96],
        empty: '',
      },
      {
        name: 'Inbox triage',
        steps: '4 steps',
        chips: ['Every 30m', 'Summariser'],
        boxes: 5,
        curves: 5,
        size: [252, 96],
        empty: '',
      },
      {
        name: 'Empty idea',
        steps: '0 steps',
        chips: [],
        boxes: 0,
        curves: 0,
        size: [252, 96],
        empty: 'empty',
      },
    ]);
    const lists = (await agent.requests()).map((r) => `${r.method} ${r.target}`);
    for (const path of ['/api/workflow-graphs', '/api/workflows', '/api/workflows/recurring']) {
      assert.ok(
        lists.includes(`GET ${path}`),
        `GET ${path} through the shell: ${lists.join(', ')}`,
      );
    }
    await desktop.screenshot('workflow-library.png');
  });
});
