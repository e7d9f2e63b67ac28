// The desktop's surfaces in Chromium against the stand-in agent: UI_COMMAND
// events drive the surface holders and their stacking, and the keyboard shortcuts switch
// workspaces, flip surfaces and move the selected widget.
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

// Every surface holder: id, stacking level and, where it has them, shown flag and entry count.
function holders() {
  return [...document.querySelectorAll('[data-surface]')].map((h) => {
    const row = [h.dataset.surface, Number(getComputedStyle(h).zIndex)];
    if (h.dataset.shown === 'false') row.push('hidden');
    if (h.dataset.entries !== undefined) row.push(`${h.dataset.entries} entries`);
    return row;
  });
}

describe('desktop surfaces in Chromium', { timeout: 180_000 }, () => {
  let agent;
  let browser;
  let page;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-surfaces', { desktop: true, eventStream: true });
    ({ agent, browser, page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const holdersAfter = async (want) =>
    until(
      page,
      ([measure, expected]) => {
        // The measuring function travels as text: the page cannot see the test's scope.
        const got = new Function(`return (${measure})()`)();
        return JSON.stringify(got) === expected && got;
      },
      [holders.toString(), JSON.stringify(want)],
      `holders ${JSON.stringify(want)}`,
    ).catch(async (e) => {
      throw new Error(`${e.message}; now ${JSON.stringify(await page.evaluate(holders))}`);
    });

  it('UI_COMMAND opens, closes and stacks the surface holders', async () => {
    // Focus order grows: code studio, chat, browser, terminal, preview, control center.
    const steps = [
      [
        { surface: 'codeStudio', action: 'open', params: { projectPath: '/p' } },
        [['codeStudio', 41]],
      ],
      [
        { surface: 'revedEvev', action: 'open' },
        [
          ['revedEvev', 20],
          ['codeStudio', 41],
        ],
      ],
      [
        { surface: 'browserApp', action: 'open', params: { task: 'look' } },
        [
          ['codeStudio', 41],
          ['browserApp', 43],
        ],
      ],
      [{ surface: 'codeStudio', action: 'toggle' }, [['browserApp', 43]]],
      [
        { surface: 'terminal', action: 'toggle' },
        [
          ['browserApp', 43],
          ['terminal', 29],
        ],
      ],
      [{ surface: 'terminal', action: 'close' }, [['browserApp', 43]]],
      [{ surface: 'powerMenu', action: 'open' }, [['browserApp', 43]]],
      [{ surface: 'nowhere', action: 'open' }, [['browserApp', 43]]],
      [{ surface: 'browserApp', action: 'spin' }, [['browserApp', 43]]],
      [
        { surface: 'filePreview', action: 'open', params: { file: { path: '/tmp/a.txt' } } },
        [
          ['browserApp', 43],
          ['filePreview', 35, '1 entries'],
        ],
      ],
      [
        { surface: 'filePreview', action: 'open', params: { file: { path: '/tmp/a.txt' } } },
        [
          ['browserApp', 43],
          ['filePreview', 35, '1 entries'],
        ],
      ],
      [
        { surface: 'controlCenter', action: 'open' },
        [
          ['controlCenter', 25],
          ['browserApp', 43],
          ['filePreview', 35, '1 entries'],
        ],
      ],
    ];
    for (const [payload, want] of steps) {
      await agent.emit('UI_COMMAND', payload);
      await holdersAfter(want);
    }
    for (const surface of ['controlCenter', 'browserApp', 'filePreview']) {
      await agent.emit('UI_COMMAND', { surface, action: 'close' });
    }
    await holdersAfter([]);
  });

  it('switches workspaces, flips surfaces without raising and moves the selection', async () => {
    const frames = () => page.locator('[data-testid="widget-frame"]').count();
    const workspace = () => page.getByTestId('desktop').getAttribute('data-workspace');
    const text = (content) => ({ type: 'text', content });

    await agent.emit('SPAWN_UI', { components: [text('a'), text('b'), text('c')] });
    await until(page, () => document.querySelectorAll('[data-testid="widget-frame"]').length === 3);
    await page.keyboard.press('Control+2');
    assert.equal(await workspace(), '1');
    await agent.emit('SPAWN_UI', { components: [text('on two')] });
    await until(page, () => document.querySelectorAll('[data-testid="widget-frame"]').length === 1);
    await page.keyboard.press('Control+4');
    assert.deepEqual([await workspace(), await frames()], ['3', 0]);
    await page.keyboard.press('Control+1');
    assert.deepEqual([await workspace(), await frames()], ['0', 3]);

    // The code studio raised by command goes to the top of the order (after the chat, browser,
    // terminal, preview and control center of the first case); keys open without raising.
    await agent.emit('UI_COMMAND', { surface: 'codeStudio', action: 'open' });
    await holdersAfter([['codeStudio', 46]]);
    for (const key of ['Control+Shift+V', 'Control+Shift+M', 'Control+Shift+B', 'PrintScreen']) {
      await page.keyboard.press(key);
    }
    await holdersAfter([
      ['clipboardHistory', 25],
      ['screenshotTool', 25],
      ['simulationStudio', 40],
      ['codeStudio', 46],
      ['browserApp', 42],
    ]);
    for (const key of ['Control+Shift+s', 'Control+Shift+C', 'Control+Shift+v']) {
      await page.keyboard.press(key);
    }
    await holdersAfter([
      ['simulationStudio', 40],
      ['browserApp', 42],
    ]);
    await page.keyboard.press('Control+Shift+M');
    await page.keyboard.press('Control+Shift+B');
    await holdersAfter([]);

    // No selection: nothing moves. A tap selects; Ctrl+Shift+Right moves it to workspace 1.
    await page.keyboard.press('Control+Shift+ArrowRight');
    assert.equal(await frames(), 3);
    await untilFramesAtRest(page);
    await page.locator('[data-testid="frame-content"]').first().click();
    await untilFrameOpacities(page, '1,0,0');
    await page.keyboard.press('Control+Shift+ArrowRight');
    await untilFrameOpacities(page, '1,1');
    assert.equal(await workspace(), '0');
    await page.keyboard.press('Control+2');
    assert.equal(await frames(), 2);

    // From workspace 3 a move right does nothing.
    await page.keyboard.press('Control+Shift+ArrowLeft');
    await page.keyboard.press('Control+4');
    await agent.emit('SPAWN_UI', { components: [text('last'), text('other')] });
    await until(page, () => document.querySelectorAll('[data-testid="widget-frame"]').length === 2);
    await untilFramesAtRest(page);
    await page.locator('[data-testid="frame-content"]').first().click();
    await page.keyboard.press('Control+Shift+ArrowRight');
    assert.deepEqual([await workspace(), await frames()], ['3', 2]);
  });
  it('a tap opens the detail view of its card over blurred widgets; closing restores them', async () => {
    await page.keyboard.press('Control+3');
    await agent.emit('SPAWN_UI', {
      components: [
        { type: 'weather', city: 'Oslo' },
        { type: 'text', layout: 'offer', content: 'deal' },
        { type: 'text', layout: 'image_right', content: 'mail', subtitle: 'ann@example.org' },
        { type: 'markdown', content: 'plain' },
      ],
    });
    await until(page, () => document.querySelectorAll('[data-testid="widget-frame"]').length === 4);
    const shown = () =>
      page.evaluate(() => ({
        view: document.querySelector('[data-detail-view]')?.dataset.detailView ?? null,
        blur: document.querySelector('[data-testid="blur-layer"]') !== null,
        opacity: [...document.querySelectorAll('[data-testid="widget-frame"]')]
          .map((f) => f.style.opacity)
          .join(),
      }));
    // The page renders a tap or a key on its own time: wait for what it shows, and on a
    // timeout say what it showed instead.
    const untilShown = async (want) => {
      await waitFor(async () => JSON.stringify(await shown()) === JSON.stringify(want), {
        what: JSON.stringify(want),
      }).catch(async (e) => {
        throw new Error(`${e.message}; shown ${JSON.stringify(await shown())}`);
      });
    };
    for (const [index, view, opacity] of [
      [0, 'WeatherDetail', '1,0,0,0'],
      [1, 'CommerceDetail', '0,1,0,0'],
      [2, 'CardDetail', '0,0,1,0'],
    ]) {
      await untilFramesAtRest(page);
      await page.locator('[data-testid="frame-content"]').nth(index).click();
      await untilShown({ view, blur: true, opacity });
      // Escape closes whichever view is open, a holder's close button or a full view.
      await page.keyboard.press('Escape');
      await untilShown({ view: null, blur: false, opacity: '1,1,1,1' });
    }
    await untilFramesAtRest(page);
    await page.locator('[data-testid="frame-content"]').nth(3).click();
    await untilShown({ view: null, blur: false, opacity: '0,0,0,1' });
    await page.locator('[data-testid="frame-content"]').nth(3).click();
    await untilShown({ view: null, blur: false, opacity: '1,1,1,1' });
  });
  it('shows the drop overlay while a file is dragged over, and a drop only hides it', async () => {
    const overlay = () =>
      page.evaluate(
        () => document.querySelector('[data-testid="drop-overlay"]')?.textContent ?? null,
      );
    const send = (type) =>
      page.evaluate((kind) => {
        const data = new DataTransfer();
        data.items.add(new File(['x'], 'a.txt', { type: 'text/plain' }));
        const event = new DragEvent(kind, { bubbles: true, cancelable: true, dataTransfer: data });
        document.querySelector('[data-testid="desktop-area"]').dispatchEvent(event);
        return event.defaultPrevented;
      }, type);
    await send('dragenter');
    assert.equal(await overlay(), 'Drop file to analyze');
    assert.equal(await send('dragover'), true, 'the desktop accepts the drop');
    assert.equal(await send('drop'), true);
    assert.equal(await overlay(), null);
    const frames = await page.locator('[data-testid="widget-frame"]').count();
    await send('dragenter');
    await send('dragleave');
    assert.deepEqual(
      [await overlay(), await page.locator('[data-testid="widget-frame"]').count()],
      [null, frames],
    );
  });
  it("shows a lazily loaded surface's cover until its code arrives", async () => {
    // A page of its own, whose chat chunk is held back until the cover has been seen.
    const fresh = await openDesktop(browser, suite.site);
    await waitFor(async () => (await agent.state()).event_streams === 2, {
      what: "the second page's event stream",
    });
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    await fresh.route('**/assets/RevedEvevSurface-*.js', async (route) => {
      await held;
      await route.continue();
    });
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'open' });
    await until(fresh, () => !!document.querySelector('[data-testid="chat-cover"]'), null, 'cover');
    assert.equal(await fresh.locator('[data-chat-view]').count(), 0);
    release();
    await until(fresh, () => !!document.querySelector('[data-chat-view]'), null, 'chat');
    assert.equal(await fresh.locator('[data-testid="chat-cover"]').count(), 0);
    await fresh.unroute('**/assets/RevedEvevSurface-*.js');
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'close' });
    await until(fresh, () => !document.querySelector('[data-surface]'), null, 'closed');
    await fresh.context().close();
  });
});
