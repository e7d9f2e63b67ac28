// The voice controls in a plain browser, where there is no recogniser to reach: the chat
// bar's and the chat view's microphones do nothing at all, quietly. Then the agent's
// catch-up tour, voice replies off, walked on the page's paused clock.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';

describe('voice controls outside the application', { timeout: 240_000 }, () => {
  let agent;
  let page;
  let suite;
  const problems = [];

  before(async () => {
    suite = await startChromiumSuite('frontend-voice', { desktop: true, eventStream: true });
    ({ agent, page } = suite);
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(message.text());
    });
    page.on('pageerror', (error) => problems.push(String(error)));
  });

  after(async () => {
    await suite?.cleanup();
  });

  // What a click may have caused: requests to the agent other than the page's polls (reads),
  // notices and error widgets.
  const sideEffects = async () => ({
    requests: (await agent.requests())
      .filter((r) => r.method !== 'GET' || r.target.startsWith('/chat'))
      .map((r) => r.target),
    toasts: await page.locator('[data-toast]').count(),
    widgets: await page.locator('[data-testid="widget-frame"]').count(),
  });

  it('the chat bar microphone sends nothing, shows no error and keeps its title', async () => {
    const mic = page.locator('[data-bar-element="mic"]');
    assert.equal(await mic.getAttribute('title'), 'Speak to Tarni');
    await agent.control('requests/clear');
    const before = await sideEffects();
    for (let click = 0; click < 2; click += 1) {
      await mic.click();
      await settle(800);
      assert.equal(await mic.getAttribute('title'), 'Speak to Tarni');
    }
    assert.deepEqual(await sideEffects(), before);
    assert.deepEqual(problems, []);
  });

  it('the chat view microphone sends nothing, shows no error and keeps its title', async () => {
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'open' });
    await until(page, () => !!document.querySelector('[data-chat-view]'), null, 'chat open');
    // The page's clock is paused: the view's opening runs on it.
    await runClock(page, 1000);
    const mic = page.locator('[data-chat-view] button[title="Speak to Tarni"]');
    await mic.waitFor({ timeout: 10_000 });
    await agent.control('requests/clear');
    await settle(500);
    const before = await sideEffects();
    for (let click = 0; click < 2; click += 1) {
      await mic.click({ timeout: 10_000 });
      await settle(800);
      assert.equal(await mic.count(), 1, 'the title still reads "Speak to Tarni"');
    }
    assert.deepEqual(await sideEffects(), before);
    assert.deepEqual(problems, []);
  });

  // Which of the "Catch up" frames is highlighted (scaled up), as an index, or null.
  const highlightedCard = () =>
    page.evaluate(() => {
      const cards = [...document.querySelectorAll('[data-testid="widget-frame"]')].filter(
        (f) => f.dataset.title === 'Catch up',
      );
      const at = cards.findIndex((f) => f.outerHTML.includes('scale(1.04)'));
      return at < 0 ? null : at;
    });

  it("the agent's tour walks three cards 5 s apart with voice replies off", async () => {
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'close' });
    await until(page, () => !document.querySelector('[data-chat-view]'), null, 'chat closed');
    const speaker = page.locator('[data-bar-element="speaker"]');
    if ((await speaker.getAttribute('title')) !== 'Voice replies off') await speaker.click();
    assert.equal(await speaker.getAttribute('title'), 'Voice replies off');

    await agent.emit('TELEPATH_TOUR', { components: [] });
    await settle(500);
    assert.equal(await page.locator('[data-testid="widget-frame"]').count(), 0);

    await agent.emit('TELEPATH_TOUR', {
      components: [
        { type: 'telepath_card', layout: 'image_right', title: 'Lunch', subtitle: 'Ana' },
        { type: 'telepath_card', layout: 'profile_cover', title: 'Rain' },
        { type: 'weather', city: 'Oslo' },
      ],
    });
    await until(
      page,
      () =>
        [...document.querySelectorAll('[data-testid="widget-frame"]')].filter(
          (f) => f.dataset.title === 'Catch up',
        ).length === 3,
      null,
      'three "Catch up" widgets',
    );
    // Counted on the page's clock from the cards' arrival (nothing to clear), ±0.5 s.
    const seen = [];
    let clock = 0;
    for (const at of [1000, 2000, 11_000, 12_000, 16_000, 17_000]) {
      await runClock(page, at - clock);
      clock = at;
      seen.push([at, await highlightedCard()]);
    }
    assert.deepEqual(seen, [
      [1000, null],
      [2000, 0],
      [11_000, 1],
      [12_000, 2],
      [16_000, 2],
      [17_000, null],
    ]);
  });
});
