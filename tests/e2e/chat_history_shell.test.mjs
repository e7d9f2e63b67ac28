// The chat's file picker in the real shell with the stand-in agent on its socket: the picker
// lists the test home through the shell's forwarding, files picked in two folders reach the
// agent in the next chat request in the order picked, and the open picker is kept as
// build/artifacts/chat-file-picker.png.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

describe('the chat file picker in the real shell', { timeout: 240_000 }, () => {
  let desktop;
  let home;

  before(async () => {
    desktop = await startRealDesktop('chat-history-shell');
    home = desktop.home.home;
    for (const [path, bytes] of [
      ['Documents/brief.pdf', 1536],
      ['Documents/plan.md', 20],
      ['Downloads/data.json', 5],
    ]) {
      mkdirSync(join(home, path, '..'), { recursive: true });
      writeFileSync(join(home, path), Buffer.alloc(bytes));
    }
  });

  after(async () => {
    await desktop?.stop();
  });

  const exec = (fn, ...args) => desktop.session.exec(fn, ...args);
  const until = (fn, arg, what) => waitFor(() => exec(fn, arg), { timeout: 15_000, what });
  // Clicks (or double-clicks) an entry of the picker, with Ctrl held when asked.
  const press = (path, type, ctrlKey = false) =>
    exec(
      (p, t, ctrl) => {
        const el = document.querySelector(`[data-entry-path="${p}"]`);
        el.dispatchEvent(new MouseEvent(t, { bubbles: true, ctrlKey: ctrl }));
      },
      path,
      type,
      ctrlKey,
    );
  const shown = (path) =>
    until((p) => !!document.querySelector(`[data-entry-path="${p}"]`), path, `entry ${path}`);

  it('lists the home through the shell and sends the picked paths', async () => {
    const { agent } = desktop;
    await waitFor(async () => (await agent.state()).event_streams >= 1, {
      what: "the shell's event stream",
    });
    await agent.control('requests/clear');
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'open' });
    await until(
      () => !!document.querySelector('[data-chat-view] [aria-label="Attach files"]'),
      null,
      'the chat',
    );
    await exec(() => {
      document.querySelector('[data-chat-view] [aria-label="Attach files"]').click();
    });
    await shown(join(home, 'Documents'));
    const [listing] = await agent.requestsTo('/execute_tool');
    assert.deepEqual(JSON.parse(listing.body), {
      tool_name: 'LIST_FILES',
      args: { path: home, show_hidden: false },
    });
    // Through the shell's socket forwarding, not a page fetch.
    assert.ok(
      listing.headers.some(([k, v]) => k === 'Host' && v === 'localhost'),
      listing.headers,
    );

    await press(join(home, 'Documents'), 'dblclick');
    await shown(join(home, 'Documents/plan.md'));
    await press(join(home, 'Documents/plan.md'), 'click');
    await press(join(home, 'Documents/brief.pdf'), 'click', true);
    await exec(() => {
      [...document.querySelectorAll('[role=dialog] button')]
        .find((b) => b.textContent === 'Downloads')
        .click();
    });
    await shown(join(home, 'Downloads/data.json'));
    await press(join(home, 'Downloads/data.json'), 'click', true);
    await until(
      () => document.querySelector('[data-picker-footer]')?.textContent === '3 files selected',
      null,
      'three picked',
    );
    await desktop.screenshot('chat-file-picker.png');

    await exec(() => {
      [...document.querySelectorAll('[role=dialog] button')]
        .find((b) => b.textContent === 'Attach (3)')
        .click();
    });
    await until(() => document.querySelectorAll('[data-attachment]').length === 3, null, 'chips');
    await exec(() => {
      document.querySelector('[data-chat-view] [aria-label="Send"]').click();
    });
    const picked = ['Documents/plan.md', 'Documents/brief.pdf', 'Downloads/data.json'].map((p) =>
      join(home, p),
    );
    const asked = await waitFor(async () => (await agent.requestsTo('/chat/stream'))[0], {
      timeout: 15_000,
      what: 'the chat request',
    }).catch(async (e) => {
      const seen = (await agent.requests()).map((r) => `${r.method} ${r.target}`);
      const text = await exec(() => document.querySelector('[data-chat-view]')?.textContent);
      throw new Error(`${e.message}; agent saw ${seen.join(', ')}; chat "${text}"`);
    });
    const body = JSON.parse(asked.body);
    assert.equal(body.message, 'Analyze attached files');
    assert.deepEqual(body.file_paths, picked);
  });
});
