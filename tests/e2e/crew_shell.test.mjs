// The crew war room in the real shell with the stand-in agent on its socket: SPAWN_UI places the
// room, the stand-in proposes its crew, and a scripted session (its events through the shell's
// event stream) lights each phase chip in turn, fills the feed and ends in a deliverable; Stop
// brings the session's end. The finished room is kept as build/artifacts/crew-war-room.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const PHASE_GAP_MS = 400; // long enough for the page to draw each phase before the next
const ev = (type, payload, delay_ms = 0) => ({ type, payload, delay_ms });
const script = [
  ev('crew_phase', { phase: 'brainstorm' }),
  ev('crew_status', { expert: 'strategist', status: 'working' }),
  ev('crew_message', {
    expert: 'strategist',
    role: 'Strategist',
    icon: '🧭',
    text: 'Three launch angles',
    kind: 'brainstorm',
  }),
  ev('crew_phase', { phase: 'plan' }, PHASE_GAP_MS),
  // Another session's event, once the run has answered: the room follows only its own.
  ev('crew_message', { expert: 'ghost', text: 'not this session', session_id: 'other' }),
  ev('crew_message', { expert: 'researcher', role: 'Researcher', text: 'Sources', kind: 'plan' }),
  ev('crew_tool_call', { expert: 'researcher', tool: 'web_search', args: { q: 'api pricing' } }),
  ev('crew_tool_result', {
    expert: 'researcher',
    tool: 'web_search',
    success: true,
    summary: '3 hits',
  }),
  ev('crew_phase', { phase: 'execute' }, PHASE_GAP_MS),
  ev('crew_message', { expert: 'critic', role: 'Critic', text: 'Drafting', kind: 'execute' }),
  ev('crew_tool_result', { expert: 'critic', tool: 'write_file', success: false }),
  ev('crew_phase', { phase: 'validate' }, PHASE_GAP_MS),
  ev('crew_message', { expert: 'critic', role: 'Critic', text: 'Checked', kind: 'validate' }),
  ev('crew_phase', { phase: 'synthesis' }, PHASE_GAP_MS),
  ev('crew_deliverable', { markdown: '# Launch plan\n\n- Price it\n- **Ship the docs**' }),
];

// Page side: the current phase chip's text each time it changes, from now on.
function watchPhases() {
  window.__phases = [];
  const note = () => {
    const current = document.querySelector('[data-testid="crew-phase-chip"][data-current="true"]');
    const text = current?.textContent ?? null;
    if (text && window.__phases.at(-1) !== text) window.__phases.push(text);
  };
  new MutationObserver(note).observe(document.body, {
    subtree: true,
    childList: true,
    attributes: true,
    attributeFilter: ['data-current'],
  });
}

// Page side: what the feed shows, with the look of each line.
function feedLook() {
  return [...document.querySelectorAll('[data-testid="crew-feed-entry"]')].map((entry) => {
    const badge = entry.querySelector('[data-testid="crew-kind-badge"]');
    const line = entry.querySelector('[data-testid="crew-tool-line"]');
    const icon = entry.querySelector('[data-testid="crew-tool-icon"]');
    return {
      kind: entry.dataset.kind,
      text: entry.textContent,
      badge: badge ? getComputedStyle(badge).backgroundColor : null,
      indent: parseFloat(getComputedStyle(entry).marginLeft),
      mono: line ? getComputedStyle(line).fontFamily.includes('monospace') : null,
      iconColour: icon ? getComputedStyle(icon).color : null,
    };
  });
}

describe('the crew war room in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('crew-shell');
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
    const id = await session.exec((label) => {
      const button = [...document.querySelectorAll('[data-testid="crew-war-room"] button')].find(
        (b) => b.textContent.trim() === label && !b.disabled,
      );
      if (!button) return null;
      button.dataset.pick = label;
      return true;
    }, name);
    assert.ok(id, `an enabled "${name}" button`);
    await session.click(await session.find(`button[data-pick="${name}"]`));
    await session.exec((label) => {
      delete document.querySelector(`button[data-pick="${label}"]`)?.dataset.pick;
    }, name);
  };

  it('runs a scripted session to its deliverable and stops it', async () => {
    const { agent, session } = desktop;
    await agent.emit('SPAWN_UI', { query: 'crew', components: [{ type: 'crew_war_room' }] });
    await shown('[data-testid="crew-war-room"][data-stage="brief"]', 'the war room');

    // Typed key by key, as WebDriver sends text.
    const goal = await session.find('[data-testid="crew-goal"]');
    await session.click(goal);
    await session.request('POST', `/element/${goal}/value`, { text: 'Launch the API' });
    await clickButton('Assemble crew');
    await shown('[data-testid="crew-war-room"][data-stage="crew"]', 'the proposed crew', 15_000);
    assert.deepEqual(
      await session.exec(() =>
        [...document.querySelectorAll('[data-testid="crew-member"]')].map((m) => m.dataset.name),
      ),
      ['strategist', 'researcher', 'critic'],
    );

    await agent.control('crew/script', { events: script });
    await session.exec(watchPhases);
    await clickButton('Start war room');
    await shown('[data-testid="crew-deliverable"]', 'the deliverable', 20_000);

    assert.deepEqual(await session.exec(() => window.__phases), [
      'Brainstorm',
      'Plan',
      'Execute',
      'Validate',
      'Synthesis',
    ]);
    const feed = await session.exec(feedLook);
    assert.deepEqual(
      feed.map((line) => [line.kind, line.badge]),
      [
        ['brainstorm', 'rgb(124, 92, 208)'],
        ['plan', 'rgb(255, 159, 10)'],
        ['tool', null],
        ['tool_ok', null],
        ['execute', 'rgb(10, 132, 255)'],
        ['tool_err', null],
        ['validate', 'rgb(52, 199, 89)'],
      ],
    );
    assert.ok(!feed.some((line) => line.text.includes('not this session')));
    const tools = feed.filter((line) => line.kind.startsWith('tool'));
    assert.deepEqual(
      tools.map((line) => [line.text, line.mono, line.indent > 0, line.iconColour]),
      [
        ['web_search {"q":"api pricing"}', true, true, 'rgb(10, 132, 255)'],
        ['web_search 3 hits', true, true, 'rgb(52, 199, 89)'],
        ['write_file failed', true, true, 'rgb(255, 59, 48)'],
      ],
    );
    const deliverable = await session.exec(() => {
      const box = document.querySelector('[data-testid="crew-deliverable"]');
      return {
        heading: box.firstElementChild.textContent,
        h1: box.querySelector('h1')?.textContent,
        strong: box.querySelector('li strong')?.textContent,
      };
    });
    assert.deepEqual(deliverable, {
      heading: 'DELIVERABLE',
      h1: 'Launch plan',
      strong: 'Ship the docs',
    });
    const busy = await session.exec(() =>
      [...document.querySelectorAll('[data-testid="crew-row"]')].map((row) => [
        row.dataset.name,
        row.querySelector('[data-testid="crew-status"]').textContent,
        getComputedStyle(row).borderColor,
      ]),
    );
    assert.deepEqual(busy, [
      ['strategist', 'working', 'rgb(88, 86, 214)'],
      ['researcher', 'idle', 'rgba(0, 0, 0, 0)'],
      ['critic', 'idle', 'rgba(0, 0, 0, 0)'],
    ]);
    await desktop.screenshot('crew-war-room.png');

    await clickButton('Stop');
    await waitFor(
      () =>
        session.exec(
          () =>
            ![...document.querySelectorAll('[data-testid="crew-war-room"] button')].some(
              (b) => b.textContent.trim() === 'Stop',
            ),
        ),
      { timeout: 10_000, what: 'Stop gone after crew_session_completed' },
    );
    assert.equal((await agent.requestsTo('/api/crew/crew-1/stop')).length, 1);
  });
});
