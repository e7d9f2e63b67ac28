// The data widgets in Chromium against the stand-in agent, each placed by SPAWN_UI on the
// plain-browser event path, at 1280×800: the data-bound value and its timer, the dashboard,
// the widget builder, the document writer and the pipeline. The page's clock is paused: the
// test moves it, so every timer fires when the test says.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  agentUrl,
  openDesktop,
  passIntro,
  runClock,
  settle,
  startChromiumSuite,
  until,
} from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

describe('data widgets in Chromium', { timeout: 280_000 }, () => {
  let agent;
  let browser;
  let site;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-data-widgets');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streams = async () => (await agent.state()).event_streams;

  // A fresh desktop holding `components`, once `ready` (a selector) shows `n` times.
  const spawned = async (components, ready, n = components.length) => {
    const page = await openDesktop(browser, site);
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    await agent.control('requests/clear');
    await agent.emit('SPAWN_UI', { query: 'data widgets', components });
    await until(page, (a) => document.querySelectorAll(a[0]).length === a[1], [ready, n], ready);
    return page;
  };

  const done = async (page) => {
    await agent.clearRoutes();
    await page.context().close();
    await waitFor(async () => (await streams()) === 0, { what: 'the event stream closed' });
  };

  const healthCalls = async () => (await agent.requestsTo('/api/health')).length;
  const widgetText = (page, index = 0) => page.getByTestId('data-bound').nth(index).innerText();
  const dataState = (page, state, index = 0) =>
    until(
      page,
      (a) => document.querySelectorAll('[data-testid="data-bound"]')[a[1]]?.dataset.state === a[0],
      [state, index],
      `data-bound ${index} ${state}`,
    );

  it('data_bound: the health metric once with refreshMs 0; the settings never requested', async () => {
    const page = await spawned(
      [
        { type: 'data_bound', dataSource: '/api/health', display: 'metric', refreshMs: 0 },
        { type: 'data_bound', dataSource: '/api/settings', display: 'json', refreshMs: 0 },
        { type: 'data_bound', dataSource: `${agentUrl}/api/settings?all=1`, display: 'json' },
      ],
      '[data-testid="data-bound"]',
    );
    try {
      await dataState(page, 'data', 0);
      assert.equal(await page.getByTestId('data-metric').innerText(), 'ok');
      for (const index of [1, 2]) {
        await dataState(page, 'error', index);
        assert.match(await widgetText(page, index), /Source not allowed: \/api\/settings/);
      }
      await runClock(page, 30_000);
      assert.equal(await healthCalls(), 1);
      assert.deepEqual(await agent.requestsTo('/api/settings'), []);
      const first = page.getByTestId('data-bound').first();
      assert.equal(await first.getByTestId('data-dot').count(), 0);
      assert.doesNotMatch(await first.innerText(), /⟳/);
      assert.match(await first.innerText(), /Data[\s\S]*Source: \/api\/health/);
    } finally {
      await done(page);
    }
  });

  it('data_bound: a 500 shows "HTTP 500" in place of the value until the next good answer', async () => {
    const page = await spawned(
      [{ type: 'data_bound', dataSource: '/api/health', display: 'metric', refreshMs: 2000 }],
      '[data-testid="data-bound"]',
    );
    try {
      await dataState(page, 'data');
      assert.match(await widgetText(page), /⟳ 2s/);
      await agent.route({ method: 'GET', path: '/api/health', status: 500, json: {} });
      await runClock(page, 2000);
      await dataState(page, 'error');
      assert.equal(await page.getByTestId('data-error').innerText(), 'HTTP 500');
      assert.equal(await page.getByTestId('data-metric').count(), 0);
      assert.equal(await page.getByTestId('data-dot').getAttribute('data-failed'), 'true');
      await runClock(page, 2000);
      await dataState(page, 'data');
      assert.equal(await page.getByTestId('data-metric').innerText(), 'ok');
    } finally {
      await done(page);
    }
  });

  it('data_bound: refreshMs 1 asks at most once a second and never twice at once', async () => {
    // The first answer takes real time while the page's clock runs past three ticks.
    await agent.route({
      method: 'GET',
      path: '/api/health',
      delay_ms: 1500,
      json: { status: 'slow' },
    });
    const page = await spawned(
      [{ type: 'data_bound', dataSource: '/api/health', display: 'metric', refreshMs: 1 }],
      '[data-testid="data-bound"]',
    );
    try {
      await waitFor(async () => (await healthCalls()) === 1, { what: 'the first request' });
      for (let tick = 0; tick < 3; tick += 1) await page.clock.runFor(1000);
      assert.equal(await healthCalls(), 1, 'no tick while the first request runs');
      await dataState(page, 'data');
      assert.equal(await page.getByTestId('data-metric').innerText(), 'slow');
      const before = await healthCalls();
      for (let tick = 0; tick < 5; tick += 1) await runClock(page, 1000);
      const asked = (await healthCalls()) - before;
      assert.ok(asked >= 1 && asked <= 5, `${asked} requests in 5 s`);
      assert.match(await widgetText(page), /⟳ 1s/);
    } finally {
      await done(page);
    }
  });

  it('data_bound: an answer past the limit shows its error, and the next tick asks again', async () => {
    await agent.route({ method: 'GET', path: '/api/health', delay_ms: 20_000, json: {} });
    const page = await spawned(
      [{ type: 'data_bound', dataSource: '/api/health', display: 'metric', refreshMs: 5000 }],
      '[data-testid="data-bound"]',
    );
    try {
      await waitFor(async () => (await healthCalls()) === 1, { what: 'the first request' });
      await runClock(page, 10_000);
      await dataState(page, 'error');
      assert.equal(
        await page.getByTestId('data-error').innerText(),
        'The data source took longer than 10000 ms',
      );
      assert.equal(await healthCalls(), 1);
      await runClock(page, 5000);
      await dataState(page, 'data');
      assert.equal(await healthCalls(), 2);
    } finally {
      await done(page);
    }
  });

  it('dashboard: an unknown template shows the project board; monitoring polls health every 10 s', async () => {
    const page = await spawned(
      [{ type: 'dashboard', template: 'gardening', title: 'Ops' }],
      '[data-testid="dashboard-tile"]',
      4,
    );
    try {
      const board = page.getByTestId('dashboard');
      assert.equal(await board.locator('[role="tab"][aria-selected="true"]').count(), 0);
      const tiles = await page.getByTestId('dashboard-tile').allInnerTexts();
      assert.deepEqual(
        tiles.map((text) => text.split('\n')[0]),
        ['pomodoro', 'todo_list', 'kanban_board', 'notes'],
      );
      await board.getByRole('tab', { name: 'Monitoring' }).click();
      assert.equal(
        await board.getByRole('tab', { name: 'Monitoring' }).getAttribute('aria-selected'),
        'true',
      );
      await dataState(page, 'data');
      const first = await healthCalls();
      await runClock(page, 10_000);
      await waitFor(async () => (await healthCalls()) === first + 1, { what: 'the 10 s tick' });
      await runClock(page, 10_000);
      await waitFor(async () => (await healthCalls()) === first + 2, { what: 'the 20 s tick' });
    } finally {
      await done(page);
    }
  });

  it('builder: a square box, an emptied text, stored props only as set, kept across a reload', async () => {
    const page = await spawned([{ type: 'custom_widget' }], '[data-testid="custom-widget"]');
    try {
      await page.getByRole('button', { name: '+ box' }).click();
      await page.getByRole('button', { name: '+ text' }).click();
      // Home on a slider goes to its least value, as a person would set 0.
      for (const name of ['padding', 'borderRadius']) {
        await page.getByLabel(name).focus();
        await page.keyboard.press('Home');
      }
      const content = page.getByLabel('content');
      assert.equal(await content.inputValue(), 'Hello World');
      await content.click();
      await page.keyboard.press('Control+A');
      await page.keyboard.press('Backspace');
      await content.pressSequentially('Hi');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Backspace');
      const stored = await page.evaluate(() => localStorage.getItem('custom_widget_default'));
      assert.deepEqual(JSON.parse(stored), {
        nodes: [
          { type: 'box', props: { padding: 0, borderRadius: 0 } },
          { type: 'text', props: { content: '' } },
        ],
      });
      await page.getByRole('button', { name: '👁 Preview' }).click();
      const box = await page
        .getByTestId('preview-box')
        .evaluate((el) => [getComputedStyle(el).padding, getComputedStyle(el).borderRadius]);
      assert.deepEqual(box, ['0px', '0px']);
      assert.equal(await page.getByTestId('preview-text').innerText(), 'Text');

      await agent.control('requests/clear');
      await page.reload();
      await until(
        page,
        () => document.querySelector('[data-testid="desktop"]') !== null,
        null,
        'desktop',
      );
      await passIntro(page);
      // The reloaded page's own stream, not the old one the agent may not have seen close yet.
      await waitFor(
        async () => (await agent.requestsTo('/api/events')).length > 0 && (await streams()) === 1,
        { what: "the reloaded page's event stream" },
      );
      await agent.emit('SPAWN_UI', {
        components: [{ type: 'custom_widget' }, { type: 'custom_widget', id: '' }],
      });
      // Two more builders (whatever the desktop kept from before the reload): each shows the two.
      await until(
        page,
        () => {
          const builders = [...document.querySelectorAll('[data-testid="custom-widget"]')];
          return (
            builders.length >= 2 &&
            builders.every((b) => b.querySelectorAll('[data-testid="element-editor"]').length === 2)
          );
        },
        null,
        'both builders with the stored two elements',
      );
    } finally {
      await done(page);
    }
  });

  it('docs: a blank title sends nothing, a 500 is a server error, a save lands and its text goes', async () => {
    const page = await spawned([{ type: 'docs' }], '[data-testid="document-writer"]');
    const status = () => page.getByTestId('doc-status').innerText();
    const save = page.getByRole('button', { name: 'Save as .docx' });
    try {
      await page.getByPlaceholder('Document Title').pressSequentially('   ');
      await save.click();
      assert.equal(await status(), 'Title required');
      await settle(300);
      assert.deepEqual(await agent.requestsTo('/save_doc'), []);

      await page.getByPlaceholder('Document Title').pressSequentially('Q3/../plan');
      await page.getByPlaceholder('Start typing your document...').pressSequentially('Ship it.\n');
      await agent.route({ method: 'POST', path: '/save_doc', status: 500, json: {} });
      await save.click();
      await until(
        page,
        () =>
          document.querySelector('[data-testid="doc-status"]')?.textContent === 'Server Error: 500',
        null,
        'the server error',
      );
      await save.click();
      await until(
        page,
        () =>
          document.querySelector('[data-testid="doc-status"]')?.textContent === 'Saved to Desktop!',
        null,
        'the saved text',
      );
      const bodies = (await agent.requestsTo('/save_doc')).map((r) => JSON.parse(r.body));
      assert.deepEqual(bodies.at(-1), { title: 'Q3/../plan', content: 'Ship it.' });
      const file = join(agent.home.home, 'Desktop', 'Q3plan.txt');
      assert.ok(existsSync(file), `${file} written`);
      assert.equal(readFileSync(file, 'utf8'), 'Ship it.');
      await runClock(page, 2000);
      assert.equal(await status(), '');
    } finally {
      await done(page);
    }
  });

  it('pipeline: fetch, filter and count end with "count"; a failing first stage leaves the rest pending', async () => {
    await agent.route({ method: 'GET', path: '/api/broken', text: '<html>not json</html>' });
    const page = await spawned(
      [
        {
          type: 'pipeline',
          stages: [
            { stage: 'fetch', url: '/api/items' },
            { stage: 'filter', field: 'done', value: true },
            { stage: 'count' },
          ],
        },
        {
          type: 'pipeline',
          stages: [
            { stage: 'fetch', url: '/api/broken' },
            { stage: 'count' },
            { stage: 'extract' },
          ],
        },
      ],
      '[data-testid="pipeline"]',
    );
    try {
      const rows = (index) =>
        page
          .getByTestId('pipeline')
          .nth(index)
          .getByTestId('stage-row')
          .evaluateAll((all) => all.map((row) => [row.dataset.status, row.innerText]));
      await until(
        page,
        () =>
          document.querySelectorAll('[data-testid="stage-row"][data-status="done"]').length === 3,
        null,
        'the first pipeline done',
      );
      const good = await rows(0);
      assert.deepEqual(
        good.map(([s]) => s),
        ['done', 'done', 'done'],
      );
      assert.match(good[0][1], /4 items/);
      assert.match(good[1][1], /2 items/);
      assert.match(good[2][1], /count$/);
      const bad = await rows(1);
      assert.deepEqual(
        bad.map(([s]) => s),
        ['error', 'pending', 'pending'],
      );
      assert.match(bad[0][1], /JSON/);
    } finally {
      await done(page);
    }
  });
});
