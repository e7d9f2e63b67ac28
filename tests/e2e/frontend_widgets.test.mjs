// The assistant's own widgets in Chromium against the stand-in agent and the
// loopback service stub, each placed by SPAWN_UI: the chat widget (llm_chat),
// the weather card and the article reading view (telepath_detail).
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
  DROPS_FOR_RETRIES,
  openDesktop,
  settle,
  startChromiumSuite,
  until,
} from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const VIEWPORT = { width: 1920, height: 1080 };

describe('assistant widgets in Chromium', { timeout: 180_000 }, () => {
  let agent;
  let services;
  let browser;
  let site;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-widgets');
    ({ site, agent, browser, services } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streams = async () => (await agent.state()).event_streams;

  // A fresh desktop holding the one component, once its frame is drawn.
  const spawned = async (component) => {
    const page = await openDesktop(browser, site, { viewport: VIEWPORT });
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    await agent.emit('SPAWN_UI', { query: 'probe', components: [component] });
    await until(
      page,
      () => document.querySelectorAll('[data-testid="widget-frame"]').length === 1,
      null,
      'the widget frame',
    );
    return page;
  };

  const done = async (page) => {
    await page.context().close();
    await waitFor(async () => (await streams()) === 0, { what: 'the event stream closed' });
  };

  const bubbles = (page) =>
    page.evaluate(() =>
      [...document.querySelectorAll('[data-testid="chat-bubble"]')].map((b) => ({
        role: b.dataset.role,
        text: b.textContent,
        markup: b.children.length,
      })),
    );

  it('llm_chat sends each question alone and shows every kind of answer as text', async () => {
    const page = await spawned({ type: 'llm_chat' });
    try {
      const field = page.getByPlaceholder('Ask anything...');
      const ask = async (text) => {
        await field.pressSequentially(text);
        await field.press('Enter');
      };
      const lastAnswer = (count) =>
        until(
          page,
          (n) => {
            const all = document.querySelectorAll('[data-testid="chat-bubble"]');
            return all.length === n && all[n - 1].dataset.role === 'assistant'
              ? all[n - 1].textContent
              : null;
          },
          count,
          `answer bubble ${count}`,
        );

      await ask('   ');
      await settle(300);
      assert.deepEqual(await agent.requestsTo('/api/llm'), []);
      assert.equal((await bubbles(page)).length, 1);

      await agent.route({ method: 'POST', path: '/api/llm', json: { response: '<b>x</b>' } });
      await ask('hello');
      assert.equal(await lastAnswer(3), '<b>x</b>');
      const [sent] = await agent.requestsTo('/api/llm');
      assert.deepEqual(JSON.parse(sent.body), { prompt: 'hello', model: 'llama3.2:latest' });
      // The angle brackets are text: no element was made of them.
      assert.deepEqual((await bubbles(page)).at(-1), {
        role: 'assistant',
        text: '<b>x</b>',
        markup: 0,
      });

      await agent.route({ method: 'POST', path: '/api/llm', json: {} });
      await ask('second');
      assert.equal(await lastAnswer(5), "I didn't get that.");
      await agent.route({ method: 'POST', path: '/api/llm', status: 500, json: { error: 'x' } });
      await ask('third');
      assert.equal(await lastAnswer(7), 'Error: Server failed.');
      await agent.route({
        method: 'POST',
        path: '/api/llm',
        delay_ms: 1_500,
        json: { response: 'late' },
      });
      await ask('slow');
      await until(
        page,
        () => document.querySelector('[data-testid="chat-typing"]')?.textContent ?? null,
        null,
        'the typing line',
      ).then((line) => assert.equal(line, 'Tarni is typing...'));
      assert.equal(await lastAnswer(9), 'late');
      assert.equal(await page.locator('[data-testid="chat-typing"]').count(), 0);

      await agent.route({ method: 'POST', path: '/api/llm', drop: true, times: DROPS_FOR_RETRIES });
      await ask('fourth');
      assert.match(await lastAnswer(11), /^Connection error: .+/);
      await agent.clearRoutes();

      // Only the new question travels, never the conversation so far.
      const prompts = (await agent.requestsTo('/api/llm')).map((r) => JSON.parse(r.body).prompt);
      assert.deepEqual(
        prompts.filter((prompt, i) => prompt !== prompts[i - 1]),
        ['hello', 'second', 'third', 'slow', 'fourth'],
      );
    } finally {
      await done(page);
    }
  });

  it('weather without a city asks the geolocation stub, then the agent for that city', async () => {
    services.answer('/geo/json/', { city: 'Oslo' });
    await agent.route({
      method: 'GET',
      path: '/api/widget/weather?city=Oslo',
      json: { temperature: 21, weathercode: 95, city: 'Oslo' },
    });
    const page = await spawned({ type: 'weather' });
    try {
      const shown = await until(
        page,
        () => {
          const card = document.querySelector('[data-testid="weather-card"]');
          if (card?.dataset.state !== 'data') return null;
          return {
            city: card.querySelector('[data-testid="weather-city"]').textContent,
            temperature: card.querySelector('[data-testid="weather-temperature"]').textContent,
            icon: card.querySelector('[data-condition-icon]').dataset.conditionIcon,
          };
        },
        null,
        'the weather',
      );
      assert.deepEqual(shown, { city: 'Oslo', temperature: '21°', icon: 'cloud-rain' });
      assert.ok(services.requests.some((r) => r.url === '/geo/json/'));
      const asked = (await agent.requestsTo('/api/widget/weather')).map((r) => r.target);
      assert.deepEqual(asked, ['/api/widget/weather?city=Oslo']);
    } finally {
      await done(page);
    }
  });

  it('weather answered 500 shows the error view and logs the failure', async () => {
    await agent.route({
      method: 'GET',
      path: '/api/widget/weather?city=S%C3%A3o%20Paulo',
      status: 500,
      json: { detail: 'no forecast' },
    });
    const page = await spawned({ type: 'live_weather', city: 'São Paulo' });
    try {
      await until(
        page,
        () => document.querySelector('[data-testid="weather-card"]')?.dataset.state === 'error',
        null,
        'the error view',
      );
      assert.equal(await page.getByTestId('weather-error').textContent(), 'Error');
      assert.ok(
        page.consoleLines.some((line) => line.startsWith('error: Weather fetch failed:')),
        page.consoleLines.join('\n'),
      );
    } finally {
      await done(page);
    }
  });

  it('telepath_detail expands, offers a reply only when asked, and draws its body cleaned', async () => {
    const article = {
      type: 'telepath_detail',
      title: 'Harbour lights',
      source: 'Coastal News',
      conceptTitle: 'Tides',
      body:
        '<p>Read <img src="/nothing.png" onerror="window.__hacked = 1">' +
        '<a href="javascript:window.__hacked = 2">this</a> and ' +
        '<b>that</b></p><script>window.__hacked = 3</script>',
    };
    let page = await spawned({ ...article, showReplyOption: true });
    try {
      const card = page.getByTestId('article-card');
      assert.equal(await card.getAttribute('data-expanded'), 'false');
      await card.click({ position: { x: 300, y: 60 } });
      await until(
        page,
        () => {
          const concept = document.querySelector('[data-testid="concept-card"]');
          const panel = document.querySelector('[data-testid="side-panel"]');
          return concept && getComputedStyle(panel).opacity === '1';
        },
        null,
        'the concept card',
      );
      assert.match(await page.getByTestId('concept-card').textContent(), /^Tides/);

      const body = page.getByTestId('article-body');
      const markup = await body.innerHTML();
      assert.doesNotMatch(markup, /onerror|javascript:|<script/i);
      assert.match(markup, /<b>that<\/b>/);
      await page.getByText('this', { exact: true }).click();
      await settle(300);
      assert.equal(await page.evaluate(() => window.__hacked), undefined);
      assert.equal(await card.getAttribute('data-expanded'), 'true');

      await page.getByRole('button', { name: 'Reply' }).click();
      await page.getByPlaceholder('Type your message...').pressSequentially('On my way');
      await page.getByTestId('reply-composer').getByRole('button', { name: 'Send' }).click();
      assert.equal(await page.getByTestId('reply-composer').count(), 0);
      assert.equal(await page.getByTestId('concept-card').count(), 1);
    } finally {
      await done(page);
    }

    page = await spawned({ ...article });
    try {
      await page.getByTestId('article-card').click({ position: { x: 300, y: 60 } });
      await until(
        page,
        () => document.querySelector('[data-testid="article-body"]') !== null,
        null,
        'the expanded card',
      );
      assert.equal(await page.getByRole('button', { name: 'Reply' }).count(), 0);
    } finally {
      await done(page);
    }
  });
});
