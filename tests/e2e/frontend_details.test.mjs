// The weather, reminders and places detail views in Chromium, each opened from a widget of a
// scripted /chat answer, against the stand-in agent and the service stub.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

describe('widget detail views in Chromium', { timeout: 150_000 }, () => {
  let suite;
  let page;
  let agent;
  let services;
  let asked = 0;

  before(async () => {
    suite = await startChromiumSuite('frontend-details', { desktop: true, eventStream: true });
    ({ page, agent, services } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  // Asks the chat a question typed key by key; its answer becomes a widget, which is tapped.
  async function openFrom(components, kind) {
    asked += 1;
    const question = `show view ${asked}`;
    await agent.route({ method: 'POST', path: '/chat', json: { components } });
    await page.click('[data-testid="chat-input"]');
    await page.keyboard.type(question, { delay: 5 });
    await page.keyboard.press('Enter');
    const frame = `[data-testid="widget-frame"][data-title="${question}"]`;
    // The page's clock stands still: the bar's send and the widget's entrance run as it moves.
    await waitFor(
      async () => {
        await runClock(page, 500, 50);
        return page.evaluate((css) => document.querySelector(css) !== null, frame);
      },
      { timeout: 20_000, what: `the widget of "${question}"` },
    );
    await runClock(page, 1_000);
    await page.click(`${frame} [data-testid="frame-content"]`);
    await page.waitForSelector(`[data-detail-view="${kind}"] [role="dialog"]`, { timeout: 10_000 });
  }
  const viewText = (kind) =>
    page.evaluate(
      (k) => document.querySelector(`[data-detail-view="${k}"]`)?.textContent ?? '',
      kind,
    );
  async function close(kind) {
    await page.click(`[data-detail-view="${kind}"] [role="dialog"] button[aria-label="Close"]`);
    await until(page, (k) => !document.querySelector(`[data-detail-view="${k}"]`), kind, 'closed');
  }

  it('weather: London without a position, the stub city, an error status and a hang-up', async () => {
    services.reply('/geo/json', { status: 500, json: {} });
    await agent.route({
      method: 'GET',
      path: '/api/widget/weather?city=London',
      json: {
        city: 'London',
        temperature: 12,
        weathercode: 61,
        hourly: [{ time: '13:00', code: 75, temp: 3.6 }],
      },
    });
    await openFrom([{ type: 'weather' }], 'WeatherDetail');
    await until(
      page,
      () => document.body.textContent.includes('Current Weather'),
      null,
      'the weather',
    );
    const text = await viewText('WeatherDetail');
    assert.match(text, /London/);
    assert.match(text, /12°/);
    assert.match(text, /13:00/);
    assert.match(text, /4°/);
    assert.equal(await page.locator('[data-detail-view] [data-icon="rain"]').count(), 1);
    await close('WeatherDetail');

    services.reply('/geo/json', { json: { status: 'success', city: 'Paris' } });
    await agent.route({
      method: 'GET',
      path: '/api/widget/weather?city=Paris',
      status: 500,
      json: {},
    });
    await openFrom([{ type: 'weather' }], 'WeatherDetail');
    await until(
      page,
      () => document.body.textContent.includes('Failed to fetch weather details'),
      null,
      'the error',
    );
    assert.match(await viewText('WeatherDetail'), /Paris/);
    await close('WeatherDetail');

    // The agent hangs up without an answer: the view says so rather than waiting on.
    // Every try hangs up: the first and the fetch's ten retries, each of which Chromium may send
    // twice on an idle connection.
    await agent.route({
      method: 'GET',
      path: '/api/widget/weather?city=Paris',
      drop: true,
      times: 22,
    });
    await openFrom([{ type: 'weather' }], 'WeatherDetail');
    // The page's clock stands still: the fetch's retries run as it moves.
    await waitFor(
      async () => {
        await runClock(page, 1_000, 50);
        return page.evaluate(() => document.body.textContent.includes('Connection error'));
      },
      { timeout: 30_000, what: 'the hang-up' },
    );
    await agent.clearRoutes();
    await close('WeatherDetail');

    const cities = (await agent.requestsTo('/api/widget/weather')).map((r) => r.target);
    for (const city of ['London', 'Paris']) {
      assert.ok(cities.includes(`/api/widget/weather?city=${city}`), `${city} asked: ${cities}`);
    }
  });

  it('reminders: a blank adds nothing; add, toggle and delete post the whole list in order', async () => {
    // The first save is held a second: the later ones must still arrive after it.
    await agent.route({
      method: 'POST',
      path: '/api/store/todos',
      delay_ms: 1000,
      json: { success: true },
    });
    const before = (await agent.requestsTo('/api/store/todos')).length;
    await openFrom([{ layout: 'todo', title: 'Party plan' }], 'RemindersDetail');
    await until(
      page,
      () => document.body.textContent.includes('Pick up cake'),
      null,
      'the samples',
    );
    const field = '[data-detail-view] input[aria-label="New reminder"]';
    await page.click(field);
    await page.keyboard.type('   ', { delay: 10 });
    await page.keyboard.press('Enter');
    await settle();
    const posts = async () =>
      (await agent.requestsTo('/api/store/todos')).slice(before).filter((r) => r.method === 'POST');
    assert.equal((await posts()).length, 0, 'a blank reminder sends nothing');
    await page.fill(field, '');
    await page.keyboard.type('Balloons', { delay: 10 });
    await page.keyboard.press('Enter');
    await page.click(
      '[data-detail-view] [data-testid="reminder"] >> nth=0 >> button[aria-label="Mark done"]',
    );
    await page.hover('[data-detail-view] [data-testid="reminder"] >> nth=1');
    await page.click(
      '[data-detail-view] [data-testid="reminder"] >> nth=1 >> button[aria-label="Delete"]',
    );
    const sent = await waitFor(
      async () => {
        const got = await posts();
        return got.length === 3 && got;
      },
      { timeout: 10_000, what: 'three saves' },
    );
    const lists = sent.map((r) =>
      JSON.parse(r.body).tasks.map((t) => `${t.text}${t.completed ? '✓' : ''}`),
    );
    assert.deepEqual(lists, [
      ['Pick up cake', 'Call Aunt Dot', 'Buy party supplies', 'Balloons'],
      ['Pick up cake✓', 'Call Aunt Dot', 'Buy party supplies', 'Balloons'],
      ['Pick up cake✓', 'Buy party supplies', 'Balloons'],
    ]);
    await close('RemindersDetail');
  });

  it('places: New York without a position, the search box as numbers, the embed and no results', async () => {
    services.reply('/geo/json/', { json: { status: 'fail' } });
    const seen = services.requests.length;
    await openFrom([{ layout: 'discover' }], 'PlacesDetail');
    await until(
      page,
      () => document.body.textContent.includes('No cafes found nearby.'),
      null,
      'the empty list',
    );
    const search = services.requests.slice(seen).find((r) => r.url.startsWith('/geocoder/search'));
    assert.ok(search, 'the geocoder was asked');
    const query = new URL(search.url, 'http://x').searchParams;
    const box = query.get('viewbox').split(',').map(Number);
    [-74.056, 40.7628, -73.956, 40.6628].forEach((want, n) =>
      assert.ok(Math.abs(box[n] - want) < 1e-9, `${box}`),
    );
    assert.deepEqual(
      [query.get('q'), query.get('bounded'), query.get('limit')],
      ['cafe', '1', '8'],
    );
    const frame = page.locator('[data-detail-view] iframe[title="Map"]');
    assert.equal(await frame.getAttribute('sandbox'), 'allow-scripts');
    assert.ok(
      (await frame.getAttribute('src')).startsWith(`${services.url}/embed/export/embed.html?`),
    );
    const inside = page.frameLocator('[data-detail-view] iframe[title="Map"]');
    assert.equal(await inside.locator('h1[data-service="mapEmbed"]').count(), 1);
    await close('PlacesDetail');
  });
});
