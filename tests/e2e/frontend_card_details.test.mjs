// The card detail and shopping views in Chromium against the stand-in agent: the concept poll
// on the page's paused clock, summary_ready, a hostile body and its links, the reply composer,
// and the shopping chat's cart and confirmation.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, it } from 'node:test';
import { openDesktop, runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

describe('card detail and shopping in Chromium', { timeout: 240_000 }, () => {
  let agent;
  let browser;
  let site;
  let services;
  let suite;
  let page;

  before(async () => {
    suite = await startChromiumSuite('frontend-card-details');
    ({ agent, browser, site, services } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  beforeEach(async () => {
    await page?.context().close();
    await agent.clearRoutes();
    page = await openDesktop(browser, site);
    // summary_ready reaches the page over its event stream: the old page's has to be gone.
    await waitFor(async () => (await agent.state()).event_streams === 1, {
      what: "the page's event stream",
    });
  });

  /** Spawns one card, taps it and waits for its detail view. */
  async function openCard(component, testId) {
    await agent.emit('SPAWN_UI', { components: [component] });
    await until(page, () => document.querySelector('[data-testid="frame-content"]') !== null);
    // The card's own entrance runs on the paused clock before it takes a tap.
    await runClock(page, 700, 100);
    await page.locator('[data-testid="frame-content"]').last().click();
    await until(page, (id) => document.querySelector(`[data-testid="${id}"]`) !== null, testId);
  }

  const cover = (extra) => ({
    type: 'text',
    layout: 'profile_cover',
    title: 'Storms',
    source: 'Weather desk',
    body: 'Rain.',
    ...extra,
  });
  const asked = async (hash) => (await agent.requestsTo(`/api/summaries/${hash}`)).length;
  const concept = () => page.getByTestId('concept-title').textContent();

  it('asks for the summary at 0.3 s and 4 s after each miss, 16 times, then stops', async () => {
    await openCard(cover({ content_hash: 'a/b', summary_pending: true }), 'card-detail');
    await runClock(page, 299);
    assert.equal(await asked('a%2Fb'), 0);
    await runClock(page, 1);
    assert.equal(await asked('a%2Fb'), 1);
    for (let n = 2; n <= 16; n++) {
      await runClock(page, 3_990);
      assert.equal(await asked('a%2Fb'), n - 1, `not yet ask ${n}`);
      await runClock(page, 10);
      assert.equal(await asked('a%2Fb'), n, `ask ${n}`);
    }
    await runClock(page, 20_000);
    assert.equal(await asked('a%2Fb'), 16);
    assert.equal(await concept(), 'Personification of AI');
  });

  it('stops when the third ask finds the summary, and shows its heading', async () => {
    await agent.route({
      method: 'GET',
      path: '/api/summaries/h3',
      status: 404,
      json: {},
      times: 1,
    });
    await agent.route({
      method: 'GET',
      path: '/api/summaries/h3',
      json: { found: false },
      times: 1,
    });
    await agent.route({
      method: 'GET',
      path: '/api/summaries/h3',
      json: { found: true, heading: 'Front lines', body: 'Cold air' },
    });
    await openCard(cover({ content_hash: 'h3', summary_pending: true }), 'card-detail');
    await runClock(page, 300);
    await runClock(page, 4_000);
    await runClock(page, 4_000);
    assert.equal(await concept(), 'Front lines');
    await runClock(page, 12_000);
    assert.equal(await asked('h3'), 3);
  });

  it('asks nothing without a pending summary; summary_ready counts only for its hash', async () => {
    await openCard(cover({ content_hash: 'quiet', summary_pending: false }), 'card-detail');
    await runClock(page, 10_000);
    assert.equal(await asked('quiet'), 0);
    await page.keyboard.press('Escape');
    await until(page, () => document.querySelector('[data-testid="card-detail"]') === null);

    await openCard(cover({ content_hash: 'live', summary_pending: true }), 'card-detail');
    await agent.emit('summary_ready', { content_hash: 'other', heading: 'Wrong' });
    await settle(300);
    assert.equal(await concept(), 'Personification of AI');
    await agent.emit('summary_ready', { content_hash: 'live', heading: 'Right', body: 'b' });
    await until(
      page,
      () => document.querySelector('[data-testid="concept-title"]').textContent === 'Right',
    );
  });

  it('draws a hostile body as text, and its links open in a new page', async () => {
    const target = `${services.url}/`;
    await openCard(
      cover({
        body:
          'Read <img src="/none.png" onerror="window.__hacked = 1"><script>window.__hacked = 2</script>' +
          `<a href="${target}">the report</a>.`,
      }),
      'card-detail',
    );
    await page.getByTestId('card-detail').getByText('Storms').click();
    const body = page.getByTestId('card-body');
    assert.equal(await body.textContent(), 'Read the report.');
    const popup = page.context().waitForEvent('page');
    await body.getByText('the report').click();
    const opened = await popup;
    assert.equal(opened.url(), target);
    await settle(300);
    assert.equal(await page.evaluate(() => window.__hacked), undefined);
    assert.equal(new URL(page.url()).origin, site.url.replace(/\/$/, ''));
    assert.equal(await page.getByTestId('card-detail').count(), 1);
    await opened.close();
  });

  it("keeps the e-mail's Send disabled while the reply is blank", async () => {
    await openCard(
      {
        type: 'text',
        layout: 'image_right',
        title: 'Lunch?',
        subtitle: 'ann@example.org',
        body: 'Noon?',
      },
      'card-detail',
    );
    await page.getByTestId('card-detail').getByText('Lunch?').click();
    await page.getByRole('button', { name: 'Reply' }).click();
    const send = page.getByTestId('card-detail').getByRole('button', { name: 'Send' });
    assert.equal(await send.isDisabled(), true);
    await page.keyboard.type('   ');
    assert.equal(await send.isDisabled(), true);
    await page.keyboard.type('Yes');
    await send.click();
    await until(
      page,
      () => document.querySelector('[data-testid="card-detail"] textarea') === null,
    );
    const replies = await waitFor(
      async () => {
        const sent = await agent.requestsTo('/api/reply');
        return sent.length > 0 && sent;
      },
      { what: 'the reply' },
    );
    assert.equal(replies.length, 1);
    assert.equal(JSON.parse(replies[0].body).replyBody, '   Yes');
  });

  const deal = { type: 'text', layout: 'deal', title: 'Runners', subtitle: '20% off' };
  const chat = (json, status = 200) =>
    agent.route({ method: 'POST', path: '/api/commerce/chat', status, json });
  const say = async (text) => {
    await page.getByPlaceholder('Ask about this deal, or add to cart…').click();
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
  };
  const checkout = () => page.getByRole('button', { name: /^(Checkout|Confirm order)$/ });

  it('confirms an order in green, then returns to Checkout', async () => {
    const shoe = { id: 1, name: 'Runner', price: 1234.5, qty: 1 };
    await chat({ reply: 'Added.', cart: [shoe], action: 'none' });
    await chat({ reply: 'Shall I?', cart: [shoe], action: 'awaiting_confirmation' });
    await chat({ reply: 'Placed.', cart: [shoe], action: 'none' });
    await openCard(deal, 'commerce-detail');
    await say('add a runner');
    await page.getByText('Added.').waitFor();
    assert.equal(await page.getByTestId('cart-total').textContent(), '$1,234.50');
    await checkout().click();
    await page.getByText('Shall I?').waitFor();
    assert.equal(await checkout().textContent(), 'Confirm order');
    assert.equal(
      await checkout().evaluate((b) => getComputedStyle(b).backgroundColor),
      'rgb(22, 163, 74)',
    );
    await checkout().click();
    await page.getByText('Placed.').waitFor();
    assert.equal(await checkout().textContent(), 'Checkout');
    const sent = (await agent.requestsTo('/api/commerce/chat')).map(
      (r) => JSON.parse(r.body).message,
    );
    assert.deepEqual(sent, [
      'add a runner',
      "I'd like to check out and place this order.",
      'Yes, confirm and place the order.',
    ]);
  });

  it('shows an error status, sends a suggestion and empties the cart', async () => {
    await chat({}, 500);
    await chat({
      reply: 'Try these.',
      cart: [{ id: 1, name: 'Runner', price: 60, qty: 2 }],
      suggestions: [{ id: 2, name: 'Socks', price: 5 }],
    });
    await chat({ reply: 'Added socks.', cart: [{ id: 1, name: 'Runner', price: 60, qty: 2 }] });
    await openCard(deal, 'commerce-detail');
    await say('hello');
    await page.getByText('Error: 500').waitFor();
    await say('ideas?');
    await page.getByRole('button', { name: /Socks/ }).click();
    await page.getByText('Added socks.').waitFor();
    const last = (await agent.requestsTo('/api/commerce/chat')).at(-1);
    assert.equal(JSON.parse(last.body).message, 'Add Socks to my cart.');
    await page.getByRole('button', { name: 'Remove Runner' }).click();
    await page.getByText('Your cart is empty.').waitFor();
    assert.equal(await checkout().isDisabled(), true);
  });
});
