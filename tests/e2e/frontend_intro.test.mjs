// The desktop's start-up intro and its stickies in Chromium against the stand-in agent,
// on the page clock: scripted notifications rise as toasts, the intro layer
// holds the pointer until its finish and then makes way for the widgets made meanwhile;
// SPAWN_STICKY pins notes that close by their cross.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openDesktop, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const NOTIFICATIONS = '/api/notifications';
// The intro's own list, by its query: the notification center asks for another.
const INTRO_LIST = `${NOTIFICATIONS}?limit=15`;
const FIVE_UNREAD = [
  { id: 'n1', title: 'Build finished', body: 'All 40 checks passed on the main branch.' },
  { id: 'n2', title: '', body: 'From the calendar: stand-up in ten minutes.' },
  { id: 'n3', title: 'Battery low' },
  { id: 'n4', title: 'Fourth', body: 'never shown' },
  { id: 'n5', title: 'Fifth', body: 'never shown' },
];

// Each toast's title, title size, height and bottom offset (the one it glides to), and how
// far the newest one's bottom edge is from the layer's on screen.
function toasts() {
  const layer = document.querySelector('[data-testid="intro-layer"]')?.getBoundingClientRect();
  const found = [...document.querySelectorAll('[data-testid="startup-toast"]')];
  const newest = found.at(-1)?.getBoundingClientRect();
  return {
    newestAboveBottom: layer && newest ? Math.round(layer.bottom - newest.bottom) : null,
    toasts: found.map((toast) => {
      const title = toast.querySelector('[data-testid="startup-toast-title"]');
      return {
        title: title.textContent,
        titleSize: getComputedStyle(title).fontSize,
        height: Math.round(toast.getBoundingClientRect().height),
        bottom: toast.style.bottom,
      };
    }),
  };
}
const toastCount = () => document.querySelectorAll('[data-testid="startup-toast"]').length;

const introShown = () => document.querySelector('[data-testid="intro-layer"]') !== null;
// Whether a click in the middle of the window would land on the intro layer.
const layerTakesClicks = () =>
  document
    .elementFromPoint(innerWidth / 2, innerHeight / 2)
    ?.closest('[data-testid="intro-layer"]') != null;
const frameCount = () => document.querySelectorAll('[data-testid="widget-frame"]').length;
const notes = () =>
  [...document.querySelectorAll('[data-testid="sticky-note"]')].map((note) => {
    const box = note.getBoundingClientRect();
    return {
      id: note.parentElement.closest('[data-sticky-id]')?.dataset.stickyId,
      text: note.firstChild?.textContent ?? '',
      background: getComputedStyle(note).backgroundColor,
      x: Math.round(box.left),
      y: Math.round(box.top),
      transform: note.style.transform,
    };
  });

describe('start-up intro and stickies in Chromium', { timeout: 240_000 }, () => {
  let agent;
  let browser;
  let site;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-intro');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streams = async () => (await agent.state()).event_streams;

  // A desktop whose intro still runs, its event stream open; `elapsed` counts page-clock ms
  // from the moment the clock stood when the page loaded.
  const fresh = async (options = {}) => {
    const page = await openDesktop(browser, site, { intro: 'keep', ...options });
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    let elapsed = 0;
    page.at = async (ms) => {
      assert.ok(ms >= elapsed, `the clock cannot go back from ${elapsed} to ${ms}`);
      await page.clock.runFor(ms - elapsed);
      elapsed = ms;
      await settle(150);
    };
    return page;
  };

  const answered = (page) =>
    until(
      page,
      () => document.querySelector('[data-testid="startup-toasts"]')?.dataset.answered === 'true',
      null,
      'the answer to the notifications request',
    );

  const done = async (page) => {
    await page.context().close();
    await waitFor(async () => (await streams()) === 0, { what: 'the event stream closed' });
  };

  it('five unread notifications: three toasts, the finish at 4900 ms, the reveal after', async () => {
    await agent.route({
      method: 'GET',
      path: INTRO_LIST,
      json: { status: 'success', history: FIVE_UNREAD },
    });
    const page = await fresh();
    try {
      await answered(page);
      const asked = (await agent.requestsTo(NOTIFICATIONS)).map((r) => r.target);
      assert.equal(asked.filter((target) => target === INTRO_LIST).length, 1, `asked ${asked}`);
      const counts = [];
      for (const ms of [399, 400, 1000, 1299, 1300, 2199, 2200, 3100, 4000]) {
        await page.at(ms);
        if (ms === 1000) {
          await agent.emit('SPAWN_UI', {
            query: 'meanwhile',
            components: [
              { type: 'text', content: 'one' },
              { type: 'text', content: 'two' },
            ],
          });
          await settle(300);
        }
        counts.push([ms, await page.evaluate(toastCount)]);
      }
      assert.deepEqual(counts, [
        [399, 0],
        [400, 1],
        [1000, 1],
        [1299, 1],
        [1300, 2],
        [2199, 2],
        [2200, 3],
        [3100, 3],
        [4000, 3],
      ]);
      assert.deepEqual(await page.evaluate(toasts), {
        newestAboveBottom: 100,
        toasts: [
          { title: 'Build finished', titleSize: '14px', height: 140, bottom: '332px' },
          { title: 'Notification', titleSize: '14px', height: 140, bottom: '176px' },
          { title: 'Battery low', titleSize: '13px', height: 60, bottom: '100px' },
        ],
      });
      // The widgets made during the intro wait; the layer holds the pointer until the finish.
      assert.equal(await page.evaluate(frameCount), 0);
      await page.at(4899);
      assert.equal(await page.evaluate(layerTakesClicks), true);
      await page.at(4900);
      assert.equal(await page.evaluate(layerTakesClicks), false);
      await page.at(6099);
      assert.equal(await page.evaluate(introShown), true);
      await page.at(6100);
      assert.equal(await page.evaluate(introShown), false);
      const shown = [];
      for (const ms of [6399, 6400, 6699, 6700]) {
        await page.at(ms);
        shown.push([ms, await page.evaluate(frameCount)]);
      }
      assert.deepEqual(shown, [
        [6399, 0],
        [6400, 1],
        [6699, 1],
        [6700, 2],
      ]);
    } finally {
      await done(page);
    }
  });

  // The clock stops on its way at the give-up and at the finish (the last stop), as the page
  // would pass them: what each of them starts is timed from there.
  for (const { name, answer, stops, overAt } of [
    {
      name: 'an answer 10 s late gives up at 2500 ms',
      answer: { json: { status: 'success', history: FIVE_UNREAD }, delay_ms: 10_000 },
      stops: [2500, 3700],
      overAt: 4900,
    },
    {
      name: 'a failed status shows nothing',
      answer: { json: { status: 'error', history: FIVE_UNREAD } },
      stops: [1200],
      overAt: 2400,
    },
  ]) {
    it(`${name}: no toasts, the intro over at ${overAt} ms`, async () => {
      await agent.route({ method: 'GET', path: INTRO_LIST, ...answer });
      const page = await fresh();
      try {
        if (overAt === 2400) await answered(page);
        for (const ms of stops) await page.at(ms);
        assert.equal(await page.evaluate(layerTakesClicks), false);
        await page.at(overAt - 1);
        assert.equal(await page.evaluate(introShown), true);
        assert.equal(await page.evaluate(toastCount), 0);
        await page.at(overAt);
        assert.equal(await page.evaluate(introShown), false);
      } finally {
        await done(page);
      }
    });
  }

  it('during the intro the pointer reaches nothing, while Ctrl+2 switches workspace', async () => {
    const page = await fresh();
    try {
      await answered(page);
      await agent.emit('SPAWN_STICKY', { content: 'under the intro' });
      const [note] = await until(page, () => {
        const found = [...document.querySelectorAll('[data-testid="sticky-note"]')];
        return found.length === 1 && found.map((n) => n.getBoundingClientRect().toJSON());
      });
      // Over the note's close cross: no hover reaches it, so no cross, and the click is held.
      await page.mouse.move(note.right - 14, note.top + 14);
      await page.mouse.click(note.right - 14, note.top + 14);
      await settle(200);
      assert.equal(
        await page.evaluate(() => document.querySelectorAll('[aria-label="Close note"]').length),
        0,
      );
      assert.equal((await page.evaluate(notes)).length, 1);
      assert.equal(await page.evaluate(layerTakesClicks), true);

      await page.keyboard.press('Control+2');
      await until(
        page,
        () => document.querySelector('[data-testid="desktop"]').dataset.workspace === '1',
      );
      assert.equal(await page.evaluate(introShown), true);
    } finally {
      await done(page);
    }
  });

  it('SPAWN_STICKY pins notes that close by their cross, on their own workspace', async () => {
    const page = await openDesktop(browser, site);
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    const noteCount = (n) =>
      until(
        page,
        (count) => document.querySelectorAll('[data-testid="sticky-note"]').length === count,
        n,
        `${n} notes`,
      );
    try {
      // A colour that names a url() is no colour: the note takes its own yellow and nothing
      // is fetched for it.
      const fetched = [];
      page.on('request', (request) => fetched.push(request.url()));
      await agent.emit('SPAWN_STICKY', { color: 'rgb(1,2,3) url(http://127.0.0.1:9/beacon.png)' });
      await noteCount(1);
      await settle();
      assert.deepEqual(
        [(await page.evaluate(notes))[0].background, fetched.filter((u) => u.includes('beacon'))],
        ['rgb(255, 242, 172)', []],
      );
      const [washed] = await page.evaluate(notes);
      await page.locator(`[data-sticky-id="${washed.id}"] [data-testid="sticky-note"]`).hover();
      await page.locator(`[data-sticky-id="${washed.id}"] [aria-label="Close note"]`).click();
      await noteCount(0);
      // The pointer leaves the closed note's place: a new note placed by chance under it would
      // be hovered, and show its cross, before the test points at it.
      await page.mouse.move(1, 1);

      await agent.emit('SPAWN_STICKY', {});
      await noteCount(1);
      const [first] = await page.evaluate(notes);
      assert.equal(first.text, 'Reminder!');
      assert.equal(first.background, 'rgb(255, 242, 172)');
      assert.match(first.transform, /^rotate\(-?0\.\d+rad\)$/);

      await agent.emit('SPAWN_STICKY', {});
      await noteCount(2);
      const [, second] = await page.evaluate(notes);
      assert.notDeepEqual([second.x, second.y], [first.x, first.y]);
      assert.notEqual(second.transform, first.transform);

      // The cross shows on hover only and closes that note. The newer note is the one on top
      // (the two may overlap where they were placed), so it is the one the pointer can reach.
      const cross = page.locator(`[data-sticky-id="${second.id}"] [aria-label="Close note"]`);
      assert.equal(await cross.count(), 0);
      await page.locator(`[data-sticky-id="${second.id}"] [data-testid="sticky-note"]`).hover();
      await cross.waitFor();
      assert.equal(await cross.evaluate((c) => getComputedStyle(c).opacity), '0.5');
      await cross.click();
      await noteCount(1);
      assert.equal((await page.evaluate(notes))[0].id, first.id);

      // A note on workspace 1 stays when one on workspace 0 closes.
      await page.keyboard.press('Control+2');
      await noteCount(0);
      await agent.emit('SPAWN_STICKY', { content: 'on the second' });
      await noteCount(1);
      await page.keyboard.press('Control+1');
      await noteCount(1);
      await page.locator(`[data-sticky-id="${first.id}"] [data-testid="sticky-note"]`).hover();
      await page.locator(`[data-sticky-id="${first.id}"] [aria-label="Close note"]`).click();
      await noteCount(0);
      await page.keyboard.press('Control+2');
      await noteCount(1);
      assert.equal((await page.evaluate(notes))[0].text, 'on the second');
    } finally {
      await done(page);
    }
  });
});
