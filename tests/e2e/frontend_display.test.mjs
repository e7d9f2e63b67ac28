// Display components and charts in Chromium, through the desktop's content probe: a gallery of
// every kind, the tooltip's bubble on hover, a frame of a stand-in page that loads, and frames
// of the desktop's own origin and of a javascript: address that are never made.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ECHO_PAGE, galleryWidgets } from './fixtures/display/gallery.mjs';
import { agentUrl, runClock, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { ensureArtifactsDir, waitFor } from './lib/harness.mjs';

describe('display components in Chromium', { timeout: 240_000 }, () => {
  let site;
  let page;
  let suite;
  let pageUrl;

  before(async () => {
    suite = await startChromiumSuite('frontend-display', {
      prepare: async (agent) => {
        await agent.control('echo/set', {
          content_type: 'text/html; charset=utf-8',
          text: ECHO_PAGE,
        });
      },
      desktop: { viewport: { width: 1280, height: 1100 } },
    });
    ({ site, page } = suite);
    pageUrl = `${agentUrl}/_test/echo`;
    const widgets = galleryWidgets({ pageUrl, ownOriginUrl: `${site.url}/index.html` });
    await page.evaluate((list) => {
      for (const content of list) window.__devodizProbes.showContent(content);
    }, widgets);
    await until(
      page,
      () => document.querySelectorAll('[data-testid="widget-frame"]').length === 4,
      null,
      'the gallery',
    );
    // The gauge sweeps in over one second of page clock.
    await runClock(page, 1_100);
  });

  after(async () => {
    await suite?.cleanup();
  });

  it('draws every kind of the gallery', async () => {
    const drawn = await page.evaluate(() => {
      const ids = [
        'progress',
        'card',
        'card-actions',
        'badge-count',
        'avatar',
        'tooltip',
        'spinner',
        'alert',
        'carousel',
        'timeline',
        'skeleton',
        'stat',
        'tag',
        'progress-ring',
        'qr',
        'gauge',
        'sparkline',
        'chart-pie',
        'chart-bar',
        'chart-bar-grouped',
        'chart-line',
      ];
      const box = (id) => document.querySelector(`[data-testid="${id}"]`)?.getBoundingClientRect();
      const arc = document.querySelector('[data-testid="gauge-arc"]');
      return {
        missing: ids.filter((id) => !(box(id)?.width > 0 && box(id)?.height > 0)),
        errors: document.querySelectorAll('[data-testid="render-error"]').length,
        gauge:
          Number(arc.getAttribute('stroke-dashoffset')) /
          Number(arc.getAttribute('stroke-dasharray')),
        spinning: getComputedStyle(document.querySelector('[data-testid="spinner"]')).animationName,
        sliding: getComputedStyle(document.querySelectorAll('[data-testid="progress-bar"]')[1])
          .animationName,
        // The default tag colour is not #rrggbb: its tint is mixed by the engine.
        tagTint: getComputedStyle(
          [...document.querySelectorAll('[data-testid="tag"]')].find(
            (t) => t.textContent === 'default tag',
          ),
        ).backgroundColor,
      };
    });
    assert.deepEqual(drawn.missing, []);
    assert.equal(drawn.errors, 0);
    assert.ok(Math.abs(drawn.gauge - 0.25) < 1e-6, `gauge offset share ${drawn.gauge}`);
    assert.equal(drawn.spinning, 'spin');
    assert.equal(drawn.sliding, 'progress-slide');
    assert.notEqual(drawn.tagTint, 'rgba(0, 0, 0, 0)');
  });

  it("shows the tooltip's bubble 8 px above its child while hovered", async () => {
    // The tall chart widget lies over the lower part of the first one, where the tooltip is:
    // its widget is brought to the front so the pointer reaches the child.
    await page.$eval('[data-testid="tooltip"]', (el) => {
      el.closest('[data-testid="widget-frame"]').style.zIndex = '1';
    });
    const child = page.locator('[data-testid="tooltip"] [data-testid="tag"]');
    await child.hover();
    const bubble = page.locator('[data-testid="tooltip-bubble"]');
    await bubble.waitFor();
    assert.equal(await bubble.textContent(), 'A tip above');
    // The widget layer is scaled: the boxes on screen, taken back to the layer's own px.
    const { tip, target } = await page.evaluate(() => {
      const scale = Number(document.querySelector('[data-testid="widget-layer"]').dataset.scale);
      const box = (selector) => {
        const { x, y, width, height } = document.querySelector(selector).getBoundingClientRect();
        return { x: x / scale, y: y / scale, width: width / scale, height: height / scale };
      };
      return {
        tip: box('[data-testid="tooltip-bubble"]'),
        target: box('[data-testid="tooltip"] [data-testid="tag"]'),
      };
    });
    assert.ok(
      Math.abs(tip.y + tip.height + 8 - target.y) < 1,
      `${JSON.stringify({ tip, target })}`,
    );
    const centre = (b) => b.x + b.width / 2;
    assert.ok(Math.abs(centre(tip) - centre(target)) < 1);
    await page.mouse.move(0, 0);
    await bubble.waitFor({ state: 'detached' });
  });

  it('loads the stand-in page in its frame and makes no frame of refused addresses', async () => {
    const framed = await waitFor(
      async () => {
        const frame = page.frames().find((f) => f.url() === pageUrl);
        return frame && (await frame.textContent('#echo').catch(() => null));
      },
      { what: 'the stand-in page in its frame' },
    );
    assert.equal(framed, 'stand-in page');
    const boxes = await page.evaluate(() =>
      [...document.querySelectorAll('[data-testid="embedded-frame"]')].map((box) => {
        const frame = box.querySelector('iframe');
        const { width, height } = box.getBoundingClientRect();
        return { frame: frame?.getAttribute('sandbox') ?? null, drawn: width > 0 && height > 0 };
      }),
    );
    assert.deepEqual(boxes, [
      { frame: 'allow-scripts allow-same-origin', drawn: true },
      { frame: null, drawn: true },
      { frame: null, drawn: true },
    ]);
    assert.equal(await page.evaluate(() => document.querySelectorAll('iframe').length), 1);
    assert.notEqual(await page.title(), 'framed');
    await page.screenshot({ path: join(ensureArtifactsDir(), 'frontend-display.png') });
  });
});
