// The Settings tab in the real shell with the stand-in agent on its socket: the page loads the
// settings through `tarni.sock`, and the model list of its local provider comes from a loopback
// model server through the HTTP plugin, not the agent; no public list is ever asked for. The
// loaded page is kept as build/artifacts/settings.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { startModelServer } from './lib/model-server.mjs';
import { startRealDesktop, overSocket } from './lib/real-desktop.mjs';

// What the page may take, under a loaded machine, to open the tab and list the models.
const TAB_MS = 20_000;
const LIST_MS = 20_000;

describe('the Settings tab in the real shell', { timeout: 240_000 }, () => {
  let desktop;
  let models;

  before(async () => {
    models = await startModelServer();
    models.reply('/api/tags', { models: [{ name: 'llama3.2:latest' }, { name: 'qwen3:8b' }] });
    desktop = await startRealDesktop('settings-shell', {
      beforeShell: async (agent) => {
        const saved = await overSocket(agent.socketPath, 'POST', '/api/settings', {
          settings: {
            LLM_PROVIDER: 'ollama',
            LLM_URL: `${models.url}/v1/chat/completions`,
            LLM_MODEL: 'ollama/qwen3:8b',
          },
        });
        assert.equal(saved.status, 200, saved.body);
      },
    });
  });

  after(async () => {
    await desktop?.stop();
    await models?.close();
  });

  const exec = (fn, ...args) => desktop.session.exec(fn, ...args);

  it('loads through the socket and lists the local server through the HTTP plugin', async () => {
    const { agent } = desktop;
    await waitFor(async () => (await agent.state()).event_streams >= 1, {
      timeout: TAB_MS,
      what: "the shell's event stream",
    });
    await agent.control('requests/clear');
    await agent.emit('UI_COMMAND', {
      surface: 'agentsDashboard',
      action: 'open',
      params: { tab: 'settings' },
    });
    await waitFor(() => exec(() => document.querySelector('#settings-provider')?.value), {
      timeout: TAB_MS,
      what: 'the loaded Settings page',
    });
    const status = await waitFor(
      () =>
        exec(() => {
          const text = document.querySelector('[data-testid="model-status"]')?.textContent;
          return text === '2 available' && text;
        }),
      { timeout: LIST_MS, what: 'the local model list ("2 available")' },
    );
    assert.equal(status, '2 available');
    assert.equal(await exec(() => document.querySelector('#settings-provider').value), 'ollama');
    assert.equal(
      await exec(() => document.querySelector('[data-settings-key="LLM_MODEL"]').value),
      'qwen3:8b',
    );
    const [loaded] = await agent.requestsTo('/api/settings');
    assert.ok(loaded, 'the settings came from the agent');
    assert.ok(
      loaded.headers.some(([k, v]) => k === 'Host' && v === 'localhost'),
      loaded.headers,
    );
    assert.deepEqual(
      models.requests.map((r) => `${r.method} ${r.path}`),
      ['GET /api/tags'],
    );
    assert.deepEqual(await agent.requestsTo('/api/tags'), [], 'the agent was not asked for it');
    await desktop.screenshot('settings.png');
  });
});
