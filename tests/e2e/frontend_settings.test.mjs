// The Settings and Startup Cards tabs in Chromium against the stand-in agent and loopback model
// servers of the test's own: the provider inferred from a stored endpoint, model lists asked of
// the local server itself (never the agent), cached and dropped when late, saving and refusals,
// and no secret in the console or in local storage. No public provider is ever answered.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { startModelServer } from './lib/model-server.mjs';
import { waitFor } from './lib/harness.mjs';

const SECRET_KEY = 'sk-test-secret-4711';
const SECRET_TOKEN = 'tg-secret-0815';

describe('Settings and Startup Cards in Chromium', { timeout: 240_000 }, () => {
  let suite;
  let page;
  let models;
  // What the page's own route for the local default port received.
  const defaultPortLog = [];
  // Every request the page tried that was not to loopback (all refused).
  const outside = [];

  before(async () => {
    models = await startModelServer();
    suite = await startChromiumSuite('frontend-settings', { desktop: true, eventStream: true });
    ({ page } = suite);
    page.on('request', (request) => {
      const { hostname } = new URL(request.url());
      if (!['127.0.0.1', 'localhost'].includes(hostname) && !request.url().startsWith('data:')) {
        outside.push(request.url());
      }
    });
    // The local server's usual port is the page's to answer, so no run binds it.
    await page.route('http://127.0.0.1:11434/**', async (route) => {
      defaultPortLog.push(`${route.request().method()} ${new URL(route.request().url()).pathname}`);
      await route.fulfill({
        status: 200,
        headers: { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'application/json' },
        body: JSON.stringify({ models: [{ name: 'llama3.2:latest' }, { name: 'qwen3:8b' }] }),
      });
    });
  });

  after(async () => {
    await suite?.cleanup();
    await models?.close();
  });

  /** Stores settings in the stand-in as the agent keeps them (it merges). */
  const store = async (settings) => {
    const res = await fetch(`${suite.agent.url}/api/settings`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ settings }),
    });
    assert.equal(res.status, 200);
  };
  const stored = async () =>
    (await (await fetch(`${suite.agent.url}/api/settings`)).json()).settings;

  const openTab = async (tab) => {
    await suite.agent.emit('UI_COMMAND', { surface: 'agentsDashboard', action: 'close' });
    await until(
      page,
      () => !document.querySelector('[data-testid="agents-dashboard"]'),
      null,
      'closed',
    );
    await suite.agent.emit('UI_COMMAND', {
      surface: 'agentsDashboard',
      action: 'open',
      params: { tab },
    });
  };
  const openSettings = async () => {
    await openTab('settings');
    await until(
      page,
      () => document.querySelector('#settings-provider') !== null,
      null,
      'the loaded Settings page',
    );
  };
  const status = () =>
    page.evaluate(() => document.querySelector('[data-testid="model-status"]')?.textContent ?? '');
  const untilStatus = (want) =>
    until(
      page,
      (w) => document.querySelector('[data-testid="model-status"]')?.textContent === w,
      want,
      `model status "${want}"`,
    );
  const field = (key) => page.locator(`[data-settings-key="${key}"]`);
  const typeInto = async (key, text) => {
    await field(key).click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Delete');
    await page.keyboard.type(text, { delay: 10 });
  };
  const toast = () =>
    until(page, () => document.querySelector('[data-toast]')?.textContent, null, 'a notice');

  it('infers the local provider from port 11434, asks that server, and saves the bare model', async () => {
    await store({
      USER_NAME: 'Ada',
      LLM_PROVIDER: '',
      LLM_URL: 'http://127.0.0.1:11434/v1/chat/completions',
      LLM_MODEL: 'ollama/llama3.2:latest',
    });
    await openSettings();
    assert.equal(await page.inputValue('#settings-provider'), 'ollama');
    await untilStatus('2 available');
    assert.deepEqual(defaultPortLog, ['GET /api/tags']);
    assert.deepEqual(await suite.agent.requestsTo('/api/tags'), [], 'the agent was not asked');
    assert.equal(await field('LLM_MODEL').inputValue(), 'llama3.2:latest');
    assert.match(
      await page.textContent('[data-testid="settings-page"]'),
      /Make sure your local Ollama \(Local\) instance is running\./,
    );

    await page.click('button[title="Browse available models"]');
    await page.keyboard.type('QWEN', { delay: 20 });
    await until(
      page,
      () => document.querySelector('[data-testid="picker-count"]')?.textContent === '1 / 2',
      null,
      '1 / 2',
    );
    await page.click('[data-model-id="qwen3:8b"]');
    assert.equal(await field('LLM_MODEL').inputValue(), 'qwen3:8b');
    await typeInto('LLM_MODEL', 'llama3.2:latest  ');
    await page.click('text=Save Settings');
    assert.equal(await toast(), 'Settings saved. LLM provider updated immediately.');
    const after = await stored();
    assert.equal(after.LLM_PROVIDER, 'ollama');
    assert.equal(after.LLM_MODEL, 'llama3.2:latest');
    assert.equal(after.USER_NAME, 'Ada', 'a key the page does not edit survives');
    assert.equal(defaultPortLog.length, 1, 'the cached list was shown without asking again');
  });

  it('caches an empty list, and a late list after switching away is not shown', async () => {
    models.reply('/api/tags', { models: [] });
    await store({ LLM_PROVIDER: 'ollama', LLM_URL: `${models.url}/v1/chat/completions` });
    await openSettings();
    await untilStatus('(click to load)');
    await page.click('button[title="Browse available models"]');
    await until(page, () => document.body.textContent.includes('No matches'), null, 'No matches');
    await page.keyboard.press('Escape');
    await settle();
    assert.equal(models.requests.length, 1, 'browsing again sent nothing');

    models.reply('/api/tags', { models: [{ name: 'late-model' }] }, { delayMs: 1500 });
    await openSettings();
    await waitFor(() => models.requests.length === 2, { what: 'the second list request' });
    await page.selectOption('#settings-provider', 'openai');
    await waitFor(() => models.answered === 2, { what: 'the late answer', timeout: 10_000 });
    await settle();
    assert.equal(await status(), '(click to load)');
    // The keyed provider with no key: its built-in list, and no request anywhere.
    const before = outside.length;
    await page.click('button[title="Browse available models"]');
    await until(
      page,
      () => document.querySelector('[data-testid="picker-count"]')?.textContent === '11 / 11',
      null,
      'the built-in OpenAI list',
    );
    assert.equal(await page.getAttribute('[role="option"]', 'data-model-id'), 'gpt-4.1');
    assert.equal(outside.length, before, 'no provider was asked');
    assert.equal(await page.locator('text=late-model').count(), 0);
    await page.keyboard.press('Escape');
  });

  it('a refused save shows the reply, keeps the form, and no secret leaks', async () => {
    await store({ LLM_PROVIDER: 'openai', LLM_URL: '' });
    await openSettings();
    await typeInto('LLM_API_KEY', SECRET_KEY);
    await typeInto('TELEGRAM_BOT_TOKEN', SECRET_TOKEN);
    assert.equal(await field('LLM_API_KEY').getAttribute('type'), 'password');
    await suite.agent.route({ method: 'POST', path: '/api/settings', status: 500, text: 'nope' });
    await page.click('text=Save Settings');
    assert.equal(await toast(), 'Failed to save: Error: nope');
    assert.equal(await field('TELEGRAM_BOT_TOKEN').inputValue(), SECRET_TOKEN);
    assert.equal(await field('LLM_API_KEY').inputValue(), SECRET_KEY);
    const saved = (await suite.agent.requestsTo('/api/settings'))
      .filter((r) => r.method === 'POST')
      .at(-1);
    assert.deepEqual(Object.keys(JSON.parse(saved.body).settings).slice(0, 4), [
      'LLM_PROVIDER',
      'LLM_API_KEY',
      'LLM_URL',
      'LLM_MODEL',
    ]);

    // Local → back: the typed key returns; then a save that goes through.
    await page.selectOption('#settings-provider', 'ollama');
    assert.equal(await field('LLM_API_KEY').count(), 0, 'no key field for a local provider');
    await page.selectOption('#settings-provider', 'openai');
    assert.equal(await field('LLM_API_KEY').inputValue(), SECRET_KEY);
    await page.click('text=Save Settings');
    await until(
      page,
      () => document.querySelector('[data-toast]')?.textContent?.startsWith('Settings saved'),
      null,
      'saved',
    );
    const storage = await page.evaluate(() => JSON.stringify({ ...localStorage }));
    for (const secret of [SECRET_KEY, SECRET_TOKEN]) {
      assert.ok(!storage.includes(secret), 'no secret in local storage');
      assert.ok(
        !page.consoleLines.some((line) => line.includes(secret)),
        'no secret in the console',
      );
    }
  });

  it('Startup Cards: an unreadable value turns all on and stays until a switch changes', async () => {
    await page.evaluate(() => localStorage.setItem('telepath_cards_config', 'email, news'));
    await openTab('startup cards');
    await until(
      page,
      () => document.querySelectorAll('[role="switch"]').length === 7,
      null,
      'seven switches',
    );
    const states = () =>
      page.evaluate(() =>
        [...document.querySelectorAll('[role="switch"]')].map((s) =>
          s.getAttribute('aria-checked'),
        ),
      );
    assert.deepEqual(await states(), Array(7).fill('true'));
    assert.equal(
      await page.evaluate(() => localStorage.getItem('telepath_cards_config')),
      'email, news',
    );
    await page.click('[role="switch"][aria-label="Top News"]');
    await page.click('[role="switch"][aria-label="Map & Location"]');
    assert.deepEqual(
      JSON.parse(await page.evaluate(() => localStorage.getItem('telepath_cards_config'))),
      ['email', 'calendar', 'weather', 'offers', 'team'],
    );
    await openTab('startup cards');
    await until(
      page,
      () => document.querySelectorAll('[role="switch"]').length === 7,
      null,
      'seven switches',
    );
    assert.deepEqual(await states(), ['true', 'true', 'false', 'true', 'true', 'false', 'true']);
  });
});
