// The generated-interface renderer in Chromium, through the desktop's content probe: the
// placeholder of a pending type, the skeleton of a processing node, nothing for a type-less
// node, and the validator's count reaching the agent 5 s later on the page clock.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { runClock, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

describe('renderer core in Chromium', { timeout: 240_000 }, () => {
  let agent;
  let page;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-renderer', { desktop: true });
    ({ agent, page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  it('draws the placeholder, a 120 × 40 shimmering block, and nothing for {}', async () => {
    await page.evaluate(() =>
      window.__devodizProbes.showContent(
        {
          components: [
            { type: 'my_widget' },
            { type: 'chart', status: 'processing', width: 120, height: 40 },
            {},
          ],
        },
        'w-probe',
      ),
    );
    const drawn = await until(
      page,
      () => {
        const content = document.querySelector(
          '[data-testid="widget-frame"] [data-testid="generated-content"]',
        );
        const block = content?.querySelector('[data-testid="skeleton"]');
        if (!content || !block) return null;
        return {
          children: content.children.length,
          placeholder: content.querySelector('[data-testid="pending-widget"]')?.textContent,
          // Layout size: the widget layer is scaled to the window.
          size: [block.offsetWidth, block.offsetHeight],
          animation: getComputedStyle(block).animationName,
        };
      },
      null,
      'the probe content',
    );
    assert.deepEqual(drawn, {
      children: 2,
      placeholder: 'my_widgetsmart widget — pending port',
      size: [120, 40],
      animation: 'shimmer',
    });
  });

  it('reports max_nodes once for 2,500 leaves, 5 s later on the page clock', async () => {
    await page.evaluate(() =>
      window.__devodizProbes.showContent({
        components: Array.from({ length: 2_500 }, (_, i) => ({ type: 'text', content: `${i}` })),
      }),
    );
    await runClock(page, 4_900);
    assert.deepEqual(await agent.requestsTo('/api/ui_telemetry'), []);
    await runClock(page, 100);
    const [report] = await waitFor(
      async () => {
        const sent = await agent.requestsTo('/api/ui_telemetry');
        return sent.length > 0 && sent.map((r) => JSON.parse(r.body));
      },
      { what: 'the telemetry report' },
    );
    assert.equal(report.counts['validator:max_nodes'], 1);
  });
});
