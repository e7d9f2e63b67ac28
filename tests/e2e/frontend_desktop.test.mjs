// The desktop's widgets in Chromium against the stand-in agent: SPAWN_UI
// draws frames on the scaled grid, and the frame's pointer handling (tap, drag, close, resize)
// on a 1920 × 1080 window.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
  openDesktop,
  startChromiumSuite,
  until,
  untilFrameOpacities,
  untilFramesAtRest,
} from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const VIEWPORT = { width: 1920, height: 1080 };
const text = (content) => ({ type: 'text', content });

// Every frame of the current workspace in logical px of the widget layer.
function framesInLayer() {
  const layer = document.querySelector('[data-testid="widget-layer"]');
  const scale = Number(layer.dataset.scale);
  const origin = layer.getBoundingClientRect();
  return [...document.querySelectorAll('[data-testid="widget-frame"]')].map((frame) => {
    const box = frame.getBoundingClientRect();
    return {
      title: frame.dataset.title,
      footer: frame.querySelector('[data-testid="frame-footer"]')?.textContent ?? null,
      dx: Math.round((box.left - origin.left) / scale),
      dy: Math.round((box.top - origin.top) / scale),
    };
  });
}

// Where `count` fresh frames land on the 1920 × 1080 grid: a 1886 × 1050 area at scale 7/6, a
// logical layer of 1616.57 × 900 whose grid starts 364.29 from the left, three columns a row.
function gridPlaces(count) {
  const left = (1886 / (1050 / 900) - 888) / 2;
  return Array.from({ length: count }, (_, i) => ({
    dx: Math.round(left + (i % 3) * 304),
    dy: 20 + Math.floor(i / 3) * 269,
  }));
}

// The on-screen box, the target opacity and whether a drag runs, per frame.
function frameStates() {
  return [...document.querySelectorAll('[data-testid="widget-frame"]')].map((frame) => {
    const box = frame.getBoundingClientRect();
    return {
      id: frame.dataset.widgetId,
      left: Math.round(box.left),
      top: Math.round(box.top),
      opacity: frame.style.opacity,
      dragging: frame.dataset.dragging === 'true',
    };
  });
}

describe('desktop widgets in Chromium', { timeout: 180_000 }, () => {
  let agent;
  let browser;
  let site;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-desktop');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streams = async () => (await agent.state()).event_streams;

  const fresh = async () => {
    const page = await openDesktop(browser, site, { viewport: VIEWPORT });
    // The desktop subscribes when it mounts; events sent before then would be lost.
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    return page;
  };

  const done = async (page) => {
    await page.context().close();
    await waitFor(async () => (await streams()) === 0, { what: 'the event stream closed' });
  };

  const emit = async (page, type, payload, frames) => {
    await agent.emit(type, payload);
    return until(
      page,
      (n) => document.querySelectorAll('[data-testid="widget-frame"]').length === n,
      frames,
      `${frames} frames`,
    );
  };

  // The frames glide to their places over 0.6 s, later on a loaded machine: wait until every
  // frame stands where `want` puts it (fields `want` leaves out are not compared).
  const untilPlaced = (page, want) =>
    until(
      page,
      ([measure, expected]) => {
        // eslint-disable-next-line no-new-func
        const got = new Function(`return (${measure})()`)();
        const wanted = JSON.parse(expected);
        const picked = got.map((frame, i) =>
          Object.fromEntries(Object.keys(wanted[i] ?? {}).map((k) => [k, frame[k]])),
        );
        return got.length === wanted.length && JSON.stringify(picked) === expected && picked;
      },
      [framesInLayer.toString(), JSON.stringify(want)],
      'the grid places',
    ).catch(async (e) => {
      throw new Error(`${e.message}: ${JSON.stringify(await page.evaluate(framesInLayer))}`);
    });

  it('SPAWN_UI without a query: three frames at once, titled "Agent UI", on the grid', async () => {
    const page = await fresh();
    try {
      await emit(page, 'SPAWN_UI', { query: 'first', components: [text('a')] }, 1);
      await emit(
        page,
        'SPAWN_UI',
        { components: [{ type: 'chart' }, { type: 'table' }, { type: 'markdown' }] },
        4,
      );
      const places = gridPlaces(4);
      const want = [
        { title: 'first', footer: 'Text' },
        { title: 'Agent UI', footer: 'Chart' },
        { title: 'Agent UI', footer: 'Table' },
        { title: 'Agent UI', footer: 'Markdown' },
      ].map((frame, i) => ({ ...frame, ...places[i] }));
      assert.deepEqual(await untilPlaced(page, want), want);
    } finally {
      await done(page);
    }
  });

  it('taps, drags, closes and resizes by pointer', async () => {
    const page = await fresh();
    try {
      await emit(page, 'SPAWN_UI', { components: [text('one'), text('two'), text('three')] }, 3);
      await untilPlaced(page, gridPlaces(3));
      await untilFramesAtRest(page, 'the new frames at rest');
      const before = await page.evaluate(frameStates);
      const centre = async (selector, index) => {
        const box = await page.locator(selector).nth(index).boundingBox();
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      };
      const press = async ({ x, y }, steps) => {
        await page.mouse.move(x, y);
        await page.mouse.down();
        for (const [mx, my] of steps) await page.mouse.move(x + mx, y + my, { steps: 4 });
        await page.mouse.up();
      };
      const contentOf = (i) => centre('[data-testid="frame-content"]', i);

      // 4 px: no drag; the click taps the frame and the others fade out. A second tap restores.
      // The page handles each tap on its own time: on a loaded machine its render can come
      // after this script's next read, so wait for it (a tap that never acts fails here).
      await press(await contentOf(0), [[4, 0]]);
      await untilFrameOpacities(page, '1,0,0', 'the others fading after the tap');
      let now = await page.evaluate(frameStates);
      assert.deepEqual([now[0].left, now[0].top], [before[0].left, before[0].top]);
      // The second tap comes after the others' fade, as a person's would: a press while the
      // frames still move may land on one of them.
      await untilFramesAtRest(page, 'the others faded out');
      await press(await contentOf(0), []);
      await until(
        page,
        () =>
          [...document.querySelectorAll('[data-testid="widget-frame"]')].every(
            (frame) => frame.style.opacity === '1',
          ),
        null,
        'every frame shown again after the second tap',
      );
      await untilFramesAtRest(page, 'the others shown again');

      // 100 px to the right: the frame moves 100 px on screen and nothing is tapped.
      await press(await contentOf(1), [
        [50, 0],
        [100, 0],
      ]);
      await untilFramesAtRest(page, 'the dragged frame at rest');
      now = await page.evaluate(frameStates);
      assert.deepEqual(
        now.map((f) => [f.left, f.top, f.opacity]),
        [
          [before[0].left, before[0].top, '1'],
          [before[1].left + 100, before[1].top, '1'],
          [before[2].left, before[2].top, '1'],
        ],
      );

      // A press that moves 8 px on the close button never drags; its click closes the widget.
      const close = await centre('[data-testid="frame-footer"] button', 2);
      await page.mouse.move(close.x, close.y);
      await page.mouse.down();
      await page.mouse.move(close.x + 8, close.y, { steps: 4 });
      assert.equal((await page.evaluate(frameStates))[2].dragging, false);
      await page.mouse.up();
      await until(
        page,
        () => document.querySelectorAll('[data-testid="widget-frame"]').length === 2,
        null,
        'the closed frame gone',
      );

      // The corner handle pulled far right and up: clamped to 1200 × 150. It is pressed 10 px
      // from the right and 26 px from the bottom, where neither the rounded corner's clip nor
      // the footer's close button covers it. (The others glide to their places first.)
      await untilFramesAtRest(page, 'the frames left at rest');
      const scale = await page.evaluate(() =>
        Number(document.querySelector('[data-testid="widget-layer"]').dataset.scale),
      );
      const corner = await page.locator('[data-testid="frame-resize"]').first().boundingBox();
      const handle = {
        x: corner.x + corner.width - 10 * scale,
        y: corner.y + corner.height - 26 * scale,
      };
      await press(handle, [
        [2000, -300],
        [5000, -1000],
      ]);
      const size = await page.evaluate(() => {
        const panel = document.querySelector('[data-testid="frame-panel"]');
        return [panel.style.width, panel.style.height, panel.offsetWidth, panel.offsetHeight];
      });
      assert.deepEqual(size, ['1200px', '150px', 1200, 150]);
    } finally {
      await done(page);
    }
  });
});
