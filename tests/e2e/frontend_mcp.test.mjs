// The MCP Servers tab in Chromium against the stand-in agent: filters and search typed key by
// key, the "+" of an entry that needs its own client, "Save & Connect", Disconnect, and outside
// the application a sign-in modal that shows with its spinner and runs no command.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { mcpCatalog } from './lib/mcp-fixture.mjs';

describe('connector directory in Chromium', { timeout: 180_000 }, () => {
  let suite;
  let page;

  before(async () => {
    suite = await startChromiumSuite('frontend-mcp', {
      desktop: true,
      eventStream: true,
      prepare: async (agent) => {
        await agent.control('mcp/catalog', {
          servers: mcpCatalog('http://127.0.0.1:9/sign-in'),
        });
      },
    });
    ({ page } = suite);
    await suite.agent.emit('UI_COMMAND', {
      surface: 'agentsDashboard',
      action: 'open',
      params: { tab: 'mcp servers' },
    });
    await until(
      page,
      () => document.querySelectorAll('[data-connector]:not([hidden])').length === 5,
      null,
      'the catalog',
    );
  });

  after(async () => {
    await suite?.cleanup();
  });

  const shown = () =>
    page.evaluate(() =>
      [...document.querySelectorAll('[data-connector]:not([hidden])')].map(
        (c) => c.dataset.connector,
      ),
    );
  const untilShown = (want) =>
    until(
      page,
      (w) =>
        JSON.stringify(
          [...document.querySelectorAll('[data-connector]:not([hidden])')].map(
            (c) => c.dataset.connector,
          ),
        ) === w,
      JSON.stringify(want),
      `cards ${want.join(', ')}`,
    );
  const filter = (label) =>
    page.click(`[data-testid="mcp-directory"] [aria-label="Filter"] button:text-is("${label}")`);
  const bodiesTo = async (path) =>
    (await suite.agent.requestsTo(path))
      .filter((r) => r.method === 'POST')
      .map((r) => JSON.parse(r.body));

  it('filters by badge and by search typed key by key', async () => {
    assert.match(await page.textContent('[data-connector="github"]'), /GitHub · 2\.0M/);
    await filter('Official');
    await untilShown(['github', 'notion']);
    await filter('Community');
    await untilShown(['planner', 'clientapp', 'acme']);
    await filter('All');
    await page.click('input[aria-label="Search connectors…"]');
    await page.keyboard.type('cal', { delay: 20 });
    await untilShown(['planner']);
    await page.keyboard.type('zz', { delay: 20 });
    await until(
      page,
      () => document.body.textContent.includes('No connectors match your search.'),
      null,
      'none',
    );
    for (let i = 0; i < 5; i += 1) await page.keyboard.press('Backspace');
    await untilShown(['github', 'planner', 'clientapp', 'notion', 'acme']);
  });

  it('"+" on an entry that needs its own client opens its page; Save & Connect sends it', async () => {
    const button = page.locator('[data-connector="clientapp"] button[title="Setup required"]');
    await button.click();
    await until(
      page,
      () => document.querySelector('[data-testid="client-setup"]') !== null,
      null,
      'the form',
    );
    assert.deepEqual(await bodiesTo('/api/mcp/connect'), [], 'no connect was sent');
    const save = page.locator('button:has-text("Save & Connect")');
    assert.equal(await save.isDisabled(), true, 'disabled while the client id is blank');
    await page.click('input[autocomplete="off"]');
    await page.keyboard.type('my-client', { delay: 15 });
    await page.locator('input[type="password"]').click();
    await page.keyboard.type('s3cret', { delay: 15 });
    await save.click();
    await until(
      page,
      () => document.querySelector('[data-testid="client-setup"]') === null,
      null,
      'connected',
    );
    assert.deepEqual(await bodiesTo('/api/mcp/oauth/set_client'), [
      { id: 'clientapp', client_id: 'my-client', client_secret: 's3cret' },
    ]);
    await page.click('[data-testid="connector-detail"] button:has-text("Back")');
    await until(
      page,
      () =>
        document.querySelector('[data-connector="clientapp"]')?.textContent.includes('Connected'),
      null,
      'the card reads Connected',
    );
  });

  it('Disconnect removes the server by its id and reloads', async () => {
    await page.click('[data-connector="notion"]');
    await until(
      page,
      () => document.querySelector('[data-testid="connector-detail"]') !== null,
      null,
      'detail',
    );
    assert.match(
      await page.textContent('[data-testid="connector-detail"]'),
      /npx notion-mcp --stdio/,
    );
    const loads = (await suite.agent.requestsTo('/api/mcp/catalog')).length;
    await page.click('[data-testid="connector-detail"] button:text-is("Disconnect")');
    await until(
      page,
      () =>
        [...document.querySelectorAll('[data-testid="connector-detail"] button')].some(
          (b) => b.textContent === 'Connect',
        ),
      null,
      'the Connect button of a connector no longer connected',
    );
    const tools = (await suite.agent.requestsTo('/execute_tool')).map((r) => JSON.parse(r.body));
    assert.deepEqual(tools.at(-1), { tool_name: 'REMOVE_MCP_SERVER', args: { name: 'notion' } });
    assert.ok((await suite.agent.requestsTo('/api/mcp/catalog')).length > loads, 'reloaded');
    await page.click('[data-testid="connector-detail"] button:has-text("Back")');
  });

  it('outside the application a sign-in shows the modal with its spinner and runs no command', async () => {
    await page.locator('[data-connector="acme"] button[title="Connect"]').click();
    await until(
      page,
      () => document.querySelector('[data-testid="oauth-sign-in"]') !== null,
      null,
      'the modal',
    );
    const text = await page.textContent('[data-testid="oauth-sign-in"]');
    assert.match(text, /Sign in to Acme/);
    assert.match(text, /Loading sign-in…/);
    const bridge = await page.evaluate(() => typeof window.__DEVODIZ__);
    assert.equal(bridge, 'undefined', 'no bridge: the browser commands do nothing');
    await until(
      page,
      () => document.querySelector('[data-connector="acme"]')?.textContent.includes('Signing in…'),
      null,
      'Signing in…',
    );
    await page.click('button[title="Cancel"]');
    await until(
      page,
      () => document.querySelector('[data-testid="oauth-sign-in"]') === null,
      null,
      'closed',
    );
    await settle();
    assert.deepEqual(await bodiesTo('/api/mcp/oauth/cancel'), [{ server: 'acme' }]);
    assert.deepEqual(await shown(), ['github', 'planner', 'clientapp', 'notion', 'acme']);
  });
});
