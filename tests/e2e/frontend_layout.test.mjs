// The layout and basic display nodes in Chromium, through the desktop's content probe: a tap on
// a gesture wrapper reaches the agent as a UI action and stops at the wrapper, a counting number
// ends on its target after one second of page clock, and CSS widths and grids lay out as boxes.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { runClock, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

describe('layout and basic display nodes in Chromium', { timeout: 240_000 }, () => {
  let agent;
  let page;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-layout', { desktop: true });
    ({ agent, page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  // Places `content` in a new probe frame; resolves with its selector once drawn. The page
  // counts the clicks that bubble past the interface's root (React handles them there), so a
  // click that a control stops is never counted, as a frame's own click handler never sees it.
  async function showInFrame(content) {
    const count = await page.evaluate((content) => {
      const before = document.querySelectorAll('[data-testid="widget-frame"]').length;
      window.__devodizProbes.showContent(content);
      return before + 1;
    }, content);
    await until(
      page,
      (n) => {
        const frame = document.querySelectorAll('[data-testid="widget-frame"]')[n - 1];
        if (!frame?.querySelector('[data-testid="generated-content"]')) return false;
        frame.id = `frame-${n}`;
        if (window.__clicksPastRoot === undefined) {
          window.__clicksPastRoot = 0;
          document.addEventListener('click', () => {
            window.__clicksPastRoot += 1;
          });
        }
        return true;
      },
      count,
      'the probe frame',
    );
    return `#frame-${count}`;
  }

  it('a tap on a gesture_detector posts the action, keys in order, and stops at the wrapper', async () => {
    const frame = await showInFrame({
      components: [
        {
          type: 'column',
          children: [
            {
              type: 'gesture_detector',
              onTap: true,
              id: 7,
              child: { type: 'text', content: 'Tap me' },
            },
          ],
        },
      ],
    });
    // A click on the text beside the wrapper goes on up: the count is live.
    await page.click(`${frame} [data-testid="generated-content"]`, { position: { x: 2, y: 2 } });
    assert.equal(await page.evaluate(() => window.__clicksPastRoot), 1);
    await page.click(`${frame} [data-testid="gesture"]`);
    const [sent] = await waitFor(
      async () => {
        const posts = await agent.requestsTo('/api/action');
        return posts.length > 0 && posts;
      },
      { what: 'the UI action' },
    );
    assert.equal(sent.method, 'POST');
    // The probe spawns a real widget, whose id the desktop chooses.
    const widgetId = await page.$eval(frame, (el) => el.dataset.widgetId);
    assert.equal(
      sent.body,
      JSON.stringify({ command: 'tap', widget_id: widgetId, action: 'tap', id: 7 }),
    );
    assert.equal(
      await page.$eval(`${frame} [data-testid="gesture"]`, (el) => getComputedStyle(el).cursor),
      'pointer',
    );
    assert.equal(await page.evaluate(() => window.__clicksPastRoot), 1, 'the tap went past');
  });

  it('an animated_value from 0 to 100 "%" reads "100%" after 1 s of page clock', async () => {
    const frame = await showInFrame({
      components: [{ type: 'animated_value', from: 0, to: 100, suffix: '%' }],
    });
    const shown = () =>
      page.$eval(`${frame} [data-testid="animated-value"]`, (el) => el.textContent);
    assert.equal(await shown(), '0%');
    await runClock(page, 500, 0);
    const half = Number.parseInt(await shown(), 10);
    assert.ok(half > 50 && half < 100, `eased value at half time: ${half}`);
    await runClock(page, 500, 0);
    assert.equal(await shown(), '100%');
  });

  it('a sized_box of "50%" is half its parent, a container ignores it, a grid of 3 makes two rows', async () => {
    const frame = await showInFrame({
      components: [
        { type: 'sized_box', width: '50%', height: 10 },
        { type: 'container', width: '50%', height: 10 },
        {
          type: 'grid',
          crossAxisCount: 3,
          children: [1, 2, 3, 4, 5].map((n) => ({ type: 'sized_box', height: 20 + n })),
        },
      ],
    });
    const layout = await page.$eval(`${frame} [data-testid="generated-content"]`, (content) => {
      const [sized, container, grid] = [...content.children];
      const rows = new Map();
      for (const cell of grid.children) {
        const { top } = cell.getBoundingClientRect();
        rows.set(top, (rows.get(top) ?? 0) + 1);
      }
      // The widget layer is scaled, so boxes land on fractions of a pixel.
      const share = (el) =>
        Math.round(
          (el.getBoundingClientRect().width / content.getBoundingClientRect().width) * 100,
        ) / 100;
      return {
        sized: share(sized),
        container: share(container),
        rows: [...rows.values()],
      };
    });
    assert.deepEqual(layout, { sized: 0.5, container: 1, rows: [3, 2] });
  });
});
