// A scripted crew session of 5,000 feed events, 5 ms apart: the page's frame intervals
// (requestAnimationFrame deltas) while they arrive in the war room, in Chromium (the interface's
// test build against a stand-in agent on a port of its own), and whether the last entry and the
// deliverable were drawn.
//   node bench/crew_feed.mjs
//   AGENT_BIN and FRONTEND_DIST (build/test/frontend-dist-e2e) as for the suites. Goal: p95 <
//   32 ms.
//
// Figures (headless Chromium, 1920×1080, the shared 8-core machine at load 27-47; the feed at
// its bound of 500 entries; goal not met on this machine):
//   before the merge of the per-suite harness: p50 33-50 ms, p95 67-167 ms, max 200-370 ms;
//   the same 5,000 events of a type nothing handles: p50 16.7 ms, p95 16.8 ms, so the event
//   path is not the cost; script time was about a tenth of the run, the rest the engine drawing
//   each frame (whole-document paints of the widget layer in traces).
//   after it, load 27-38: p50 16.8-33 ms, p95 50 ms, max 200-250 ms; bench/chat_stream.mjs
//   beside it at the same time: p95 150 ms.
//   Tried without gain: content-visibility on rows, containment and a layer of its own for the
//   room or the feed, events applied once a frame. Kept: one scroll a frame (no layout forced
//   per event) and the feed's bound.
import { waitFor } from '../tests/e2e/lib/harness.mjs';
import { frameFigures } from './lib/figures.mjs';
import { withChromiumDesktop } from './lib/page-bench.mjs';

const EVENTS = 5_000;
const GAP_MS = 5;
const EXPERTS = ['strategist', 'researcher', 'critic'];
const KINDS = ['brainstorm', 'plan', 'execute', 'validate'];

// Messages with a tool call and its result every tenth event, as sessions go.
function feedEvent(i) {
  const expert = EXPERTS[i % EXPERTS.length];
  if (i % 10 === 8) {
    return {
      type: 'crew_tool_call',
      payload: { expert, tool: 'search', args: { q: `q${i}` } },
    };
  }
  if (i % 10 === 9) {
    return {
      type: 'crew_tool_result',
      payload: { expert, tool: 'search', success: i % 20 === 9 },
    };
  }
  return {
    type: 'crew_message',
    payload: {
      expert,
      role: expert,
      kind: KINDS[Math.floor(i / 1250) % KINDS.length],
      text: `Point ${i}: a sentence or two of what this expert thinks about the goal so far.`,
    },
  };
}

const events = [
  ...Array.from({ length: EVENTS }, (_, i) => ({
    ...feedEvent(i),
    delay_ms: GAP_MS,
  })),
  {
    type: 'crew_deliverable',
    payload: { markdown: '# Done\n\nAll points weighed.' },
  },
];

// Page side: records rAF deltas from now until the deliverable shows.
function watchFrames() {
  window.__frames = { deltas: [], done: false };
  let last = 0;
  const tick = (t) => {
    const f = window.__frames;
    if (last) f.deltas.push(t - last);
    last = t;
    if (document.querySelector('[data-testid="crew-deliverable"]')) {
      f.done = true;
      f.lastEntry = [...document.querySelectorAll('[data-testid="crew-feed-entry"]')].at(
        -1,
      )?.dataset.kind;
      f.entries = document.querySelectorAll('[data-testid="crew-feed-entry"]').length;
      return;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const result = await withChromiumDesktop(
  'bench-crew',
  '[data-testid="desktop"]',
  async ({ page, agent }) => {
    await waitFor(async () => (await agent.state()).event_streams === 1, {
      what: 'events',
    });
    await agent.emit('SPAWN_UI', {
      query: 'crew',
      components: [{ type: 'crew_war_room' }],
    });
    await page.getByTestId('crew-goal').fill('Benchmark the feed');
    await page.getByRole('button', { name: 'Assemble crew' }).click();
    await page.getByRole('button', { name: 'Start war room' }).waitFor({ timeout: 10_000 });
    await agent.control('crew/script', { events });
    await page.evaluate(watchFrames);
    await page.getByRole('button', { name: 'Start war room' }).click();
    await page.waitForFunction(() => window.__frames.done, null, {
      timeout: 180_000,
    });
    const frames = await page.evaluate(() => window.__frames);
    return {
      ...frameFigures(frames.deltas),
      entries: frames.entries,
      last: frames.lastEntry,
    };
  },
);
console.log('chromium', JSON.stringify(result));
