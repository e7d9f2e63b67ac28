// Frames within reach in Chromium against the stand-in agent, at 1280 × 800 and 1920 × 1080,
// checked by element positions: closing the selected widget brings the others back, Escape
// closes a detail view, big answers keep their header and close button on screen, a frame
// dragged to the edge stays on it, and fifty widgets scroll to the last.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openDesktop, runClock, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const SCREENS = [
  { width: 1280, height: 800 },
  { width: 1920, height: 1080 },
];
const text = (content) => ({ type: 'text', content });

// Every frame's box on screen, its opacity and its close button's box, in workspace order.
function frameBoxes() {
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, height: r.height };
  };
  return [...document.querySelectorAll('[data-testid="widget-frame"]')].map((frame) => {
    const close = frame.querySelector('[data-window-control] button');
    return {
      id: frame.dataset.widgetId,
      opacity: Number(getComputedStyle(frame).opacity),
      frame: box(frame.querySelector('[data-testid="frame-panel"]')),
      close: close ? box(close) : null,
    };
  });
}

const within = (b, screen) =>
  b.left >= 0 && b.top >= 0 && b.right <= screen.width && b.bottom <= screen.height;

describe('frames within reach in Chromium', { timeout: 240_000 }, () => {
  let agent;
  let browser;
  let site;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-reach');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streams = async () => (await agent.state()).event_streams;
  const fresh = async (viewport) => {
    const page = await openDesktop(browser, site, { viewport });
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    return page;
  };
  // A fresh desktop of `viewport` for `steps`, closed whatever the outcome.
  const onDesktop = async (viewport, steps) => {
    const page = await fresh(viewport);
    try {
      await steps(page);
    } finally {
      await page.context().close();
      await waitFor(async () => (await streams()) === 0, { what: 'the event stream closed' });
    }
  };
  // The frames once `ready` holds of them.
  const settled = async (page, ready) => {
    let frames = [];
    await waitFor(
      async () => {
        frames = await page.evaluate(frameBoxes);
        return ready(frames);
      },
      { what: 'the frames settled' },
    ).catch((error) => {
      throw new Error(`${error.message}: ${JSON.stringify(frames)}`);
    });
    return frames;
  };
  // Sends the components as one answer and lets the frames land and settle on the grid.
  const spawn = async (page, components, total) => {
    await agent.emit('SPAWN_UI', { query: 'q', components });
    await until(
      page,
      (n) => document.querySelectorAll('[data-testid="widget-frame"]').length === n,
      total,
      `${total} frames`,
    );
    for (let i = 0; i < 4; i += 1) await runClock(page, 400, 50);
  };

  for (const screen of SCREENS) {
    const at = `${screen.width} × ${screen.height}`;

    it(`${at}: closing the selected widget brings the others back; Escape closes a detail`, () =>
      onDesktop(screen, async (page) => {
        await spawn(page, [text('a'), text('b'), text('c')], 3);
        const [first] = await page.evaluate(frameBoxes);
        await page.mouse.click(first.frame.left + 40, first.frame.top + 60);
        // Opacity fades run on the document's timeline, not the paused page clock.
        await settled(page, (frames) => frames.map((f) => f.opacity).join() === '1,0,0');
        await page.locator(`[data-widget-id="${first.id}"] [data-window-control] button`).click();
        await runClock(page, 800, 50);
        const left = await settled(page, (frames) => frames.every((f) => f.opacity === 1));
        assert.deepEqual(
          left.map((f) => [f.opacity, within(f.frame, screen)]),
          [
            [1, true],
            [1, true],
          ],
        );

        await spawn(page, [{ type: 'weather', city: 'Oslo' }], 3);
        const weather = (await page.evaluate(frameBoxes))[2];
        await page.mouse.click(weather.frame.left + 40, weather.frame.top + 60);
        await until(
          page,
          () => document.querySelector('[data-detail-view]') !== null,
          null,
          'detail',
        );
        await page.keyboard.press('Escape');
        await until(
          page,
          () => document.querySelector('[data-detail-view]') === null,
          null,
          'gone',
        );
        await runClock(page, 800, 50);
        await settled(page, (frames) => frames.every((f) => f.opacity === 1));
      }));

    it(`${at}: big answers keep their header and cross on screen, dragged too`, () =>
      onDesktop(screen, async (page) => {
        await spawn(page, [{ type: 'llm_chat' }], 1);
        const [lone] = await page.evaluate(frameBoxes);
        assert.ok(lone.frame.height <= screen.height * 0.8 + 1, JSON.stringify(lone));
        assert.ok(within(lone.frame, screen), JSON.stringify(lone));
        const input = await page
          .locator('[data-testid="widget-frame"] textarea, [data-testid="widget-frame"] input')
          .first()
          .boundingBox();
        assert.ok(input && input.y + input.height <= screen.height, JSON.stringify(input));

        await spawn(
          page,
          [text('x'), { type: 'llm_chat' }, { type: 'card', layout: 'resume', title: 'CV' }],
          4,
        );
        // Entry motions run on the document's timeline: the frames settle in real time.
        await settled(page, (frames) =>
          frames.every(
            (f) =>
              f.frame.left >= 0 &&
              f.frame.right <= screen.width &&
              f.frame.top >= 0 &&
              (!f.close || within(f.close, screen)),
          ),
        );

        // A drag far past the bottom right corner leaves the frame wholly on screen.
        const [, x] = await page.evaluate(frameBoxes);
        await page.mouse.move(x.frame.left + 60, x.frame.top + 80);
        await page.mouse.down();
        await page.mouse.move(x.frame.left + 200, x.frame.top + 200, { steps: 4 });
        await page.mouse.move(screen.width + 400, screen.height + 400, { steps: 4 });
        const dragged = (await page.evaluate(frameBoxes))[1];
        assert.ok(within(dragged.frame, screen), JSON.stringify(dragged));
        await page.mouse.up();
        await runClock(page, 800, 50);
        const dropped = (await page.evaluate(frameBoxes))[1];
        assert.ok(within(dropped.frame, screen), JSON.stringify(dropped));
      }));
  }

  it('1280 × 800: fifty widgets scroll to the last', () =>
    onDesktop(SCREENS[0], async (page) => {
      const screen = SCREENS[0];
      await spawn(
        page,
        Array.from({ length: 50 }, (_, i) => text(`w${i}`)),
        50,
      );
      const scrolled = await page.evaluate(() => {
        const box = document.querySelector('[data-testid="widget-scroll"]');
        const before = box.scrollHeight > box.clientHeight;
        box.scrollTop = box.scrollHeight;
        return before;
      });
      assert.equal(scrolled, true);
      await runClock(page, 100, 50);
      await settled(page, (frames) => within(frames.at(-1).frame, screen));
    }));
});
