// The chat view's saved chats and file picker in Chromium against the stand-in agent:
// the sidebar after a first reply, open, rename and delete, a chat deleted
// meanwhile, a refused rename, ids that hold "/" and "?", picking files across two folders of
// a fixture tree, listing failures, and the list when the agent stops.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  agentUrl,
  chatViewText,
  runClock,
  startChromiumSuite,
  until,
} from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

describe('saved chats and the file picker in Chromium', { timeout: 180_000 }, () => {
  let suite;
  let agent;
  let page;
  let tree;

  before(async () => {
    suite = await startChromiumSuite('frontend-chat-history', {
      // The folders the picker walks, listed by the stand-in from the real file system.
      prepare: (standIn) => {
        tree = join(standIn.home.home, 'picks');
        for (const [path, bytes] of [
          ['Documents/report.pdf', 1536],
          ['Documents/notes.txt', 10],
          ['Documents/zeta.md', 1],
          ['Downloads/song.mp3', 1048576],
        ]) {
          mkdirSync(join(tree, path, '..'), { recursive: true });
          writeFileSync(join(tree, path), Buffer.alloc(bytes));
        }
      },
      desktop: true,
      eventStream: true,
    });
    ({ agent, page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const chatText = () => chatViewText(page).chatText();
  const untilChatHas = (text) => chatViewText(page).untilChatHas(text);
  const toast = async (text) => {
    await until(
      page,
      (t) => document.querySelector('[data-chat-view] [role=status]')?.textContent === t,
      text,
      `toast "${text}"`,
    );
  };

  // A fresh chat with the sidebar open: closing the overlay drops every bit of its state.
  async function freshChat() {
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'close' });
    await until(page, () => !document.querySelector('[data-chat-view]'), null, 'chat closed');
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'open' });
    await page.getByRole('button', { name: 'Open sidebar' }).click();
    // The sidebar widens on the page's clock, which stands still: left narrow, its rows are
    // slivers whose Rename and Delete take the place of the title under the pointer.
    await runClock(page, 400, 0);
    await until(
      page,
      () => document.querySelector('[data-chat-sidebar="open"]')?.style.width === '260px',
      null,
      'the sidebar at its open width',
    );
  }

  const row = (id) => page.locator(`[data-chat-row="${id}"]`);
  // The rows by group, as the sidebar shows them: [[group, [title, …]], …].
  const groups = () =>
    page.evaluate(() =>
      [...document.querySelectorAll('[data-chat-group]')].map((g) => [
        g.getAttribute('data-chat-group'),
        [...g.querySelectorAll('[data-chat-row]')].map((r) => r.textContent),
      ]),
    );
  const untilGroups = (want) =>
    waitFor(async () => JSON.stringify(await groups()) === JSON.stringify(want), {
      what: `groups ${JSON.stringify(want)}`,
    }).catch(async (e) => {
      throw new Error(`${e.message}; now ${JSON.stringify(await groups())}`);
    });

  async function ask(text) {
    const box = page.getByLabel('Message Tarni');
    await box.pressSequentially(text);
    await box.press('Enter');
  }

  // From outside the row, so that the pointer enters it.
  async function hoverRow(id) {
    await page.mouse.move(0, 0);
    await row(id).hover();
  }

  async function rename(id, title) {
    await hoverRow(id);
    await row(id).getByRole('button', { name: 'Rename' }).click();
    await page.getByLabel('Rename chat').press('Control+a');
    await page.getByLabel('Rename chat').pressSequentially(title);
    await page.getByLabel('Rename chat').press('Enter');
  }

  async function remove(id) {
    await hoverRow(id);
    await row(id).getByRole('button', { name: 'Delete' }).click();
    await row(id).getByRole('button', { name: 'Confirm delete' }).click();
  }

  const seed = (chats) => agent.control('chats', { chats });
  const now = () => Date.now() / 1000;

  it('lists the first reply under Today, then opens, renames and deletes it', async () => {
    await seed([
      {
        session_id: 'old',
        title: 'Old chat',
        updated_at: now() - 30 * 86400,
      },
    ]);
    await freshChat();
    await untilGroups([['Older', ['Old chat']]]);
    await ask('plan a trip');
    await untilChatHas('You wrote: plan a trip');
    // The list reloads when the reply names its session.
    await untilGroups([
      ['Today', ['plan a trip']],
      ['Older', ['Old chat']],
    ]);
    assert.equal(
      await row('standin-1').getByRole('button').first().getAttribute('aria-current'),
      'true',
    );

    await agent.control('requests/clear');
    await rename('standin-1', '  Trip  ');
    await untilGroups([
      ['Today', ['Trip']],
      ['Older', ['Old chat']],
    ]);
    // The new title shows before the agent has the request: wait for it to arrive.
    const patches = await waitFor(
      async () => {
        const seen = await agent.requestsTo('/api/chats/standin-1');
        return seen.length > 0 && seen;
      },
      { what: 'the rename request' },
    );
    assert.deepEqual(
      patches.map((r) => [r.method, JSON.parse(r.body)]),
      [['PATCH', { title: 'Trip' }]],
    );

    await page.getByRole('button', { name: 'New Chat' }).click();
    await untilChatHas('Where should we start?');
    await row('standin-1').getByText('Trip').click();
    await untilChatHas('You wrote: plan a trip');
    assert.ok((await chatText()).includes('plan a trip'));

    await remove('standin-1');
    await toast('Chat deleted');
    await untilGroups([['Older', ['Old chat']]]);
    // The open chat was the deleted one: the view is a new chat again.
    await untilChatHas('Where should we start?');
  });

  it('drops a chat deleted meanwhile and restores a refused rename', async () => {
    await seed([
      { session_id: 'gone', title: 'Gone chat', updated_at: now() },
      { session_id: 'keep', title: 'Keep me', updated_at: now() },
    ]);
    await freshChat();
    await untilGroups([['Today', ['Gone chat', 'Keep me']]]);
    await fetch(`${agentUrl}/api/chats/gone`, { method: 'DELETE' });
    await row('gone').getByText('Gone chat').click();
    await toast('That chat no longer exists');
    await untilGroups([['Today', ['Keep me']]]);

    await agent.route({
      method: 'PATCH',
      path: '/api/chats/keep',
      status: 500,
      json: {},
    });
    await rename('keep', 'Refused');
    await toast('Rename failed');
    await untilGroups([['Today', ['Keep me']]]);
  });

  it('opens and deletes a chat whose id holds "/" and "?" as that chat alone', async () => {
    await seed([
      { session_id: 'a/b?c', title: 'Odd id', updated_at: now() },
      { session_id: 'a', title: 'Plain a', updated_at: now() },
      { session_id: 'a/b', title: 'Plain a/b', updated_at: now() },
    ]);
    await agent.control('requests/clear');
    await freshChat();
    await untilGroups([['Today', ['Odd id', 'Plain a', 'Plain a/b']]]);
    await row('a/b?c').getByText('Odd id').click();
    await waitFor(async () => (await agent.requestsTo('/api/chats/a%2Fb%3Fc')).length === 1, {
      what: 'the odd chat read',
    });
    await remove('a/b?c');
    await toast('Chat deleted');
    await untilGroups([['Today', ['Plain a', 'Plain a/b']]]);
    const calls = (await agent.requests())
      .filter((r) => r.target.startsWith('/api/chats/'))
      .map((r) => [r.method, r.target]);
    assert.deepEqual(calls, [
      ['GET', '/api/chats/a%2Fb%3Fc'],
      ['DELETE', '/api/chats/a%2Fb%3Fc'],
    ]);
    const left = await (await fetch(`${agentUrl}/api/chats`)).json();
    assert.deepEqual(
      left.sessions.map((s) => s.session_id),
      ['a', 'a/b'],
    );
  });

  const picker = () => page.getByRole('dialog', { name: 'Attach files' });
  const entry = (path) => picker().locator(`[data-entry-path="${path}"]`);
  const pickerText = () => picker().textContent();

  it('keeps working when the agent sends members of the wrong type', async () => {
    await agent.route({
      method: 'GET',
      path: '/api/chats',
      json: {
        sessions: [
          null,
          { session_id: 'n', title: 42, updated_at: now() },
          { session_id: 'w', title: 'Wrong types', updated_at: now() },
        ],
      },
    });
    await agent.route({
      method: 'GET',
      path: '/api/chats/w',
      json: {
        messages: [
          null,
          { role: 'user', content: 'make a file' },
          { role: 'assistant', content: 7, created_files: [{ name: 9, path: '/tmp/a.md' }] },
        ],
      },
    });
    await freshChat();
    await untilGroups([['Today', ['Chat', 'Wrong types']]]);
    await page.getByLabel('Search chats').pressSequentially('wro');
    await untilGroups([['Today', ['Wrong types']]]);
    await row('w').getByRole('button', { name: 'Wrong types' }).click();
    await untilChatHas('make a file');
    assert.match(await chatText(), /Unknown File/);
    assert.doesNotMatch(await chatText(), /Something went wrong/);
    await page.getByLabel('Search chats').fill('');
  });

  it('attaches files picked in two folders, in the order picked', async () => {
    await seed([]);
    await freshChat();
    await page.getByRole('button', { name: 'Attach files' }).click();
    // The browser's home is "/": walk down to the fixture tree.
    let at = '';
    for (const part of tree.split('/').slice(1)) {
      at += `/${part}`;
      await entry(at).dblclick();
    }
    await entry(`${tree}/Documents`).dblclick();
    await entry(`${tree}/Documents/zeta.md`).click();
    await entry(`${tree}/Documents/report.pdf`).click({
      modifiers: ['Control'],
    });
    assert.match(await pickerText(), /report\.pdf1\.5KB/);
    await picker().getByRole('button', { name: 'Parent folder' }).click();
    await entry(`${tree}/Downloads`).dblclick();
    await entry(`${tree}/Downloads/song.mp3`).click({
      modifiers: ['Control'],
    });
    assert.match(await pickerText(), /song\.mp31\.0MB/);
    assert.match(await pickerText(), /3 files selected/);
    await page.keyboard.press('Enter');
    await until(page, () => !document.querySelector('[data-file-picker]'), null, 'picker closed');
    const chips = await page.evaluate(() =>
      [...document.querySelectorAll('[data-attachment]')].map((c) => c.getAttribute('title')),
    );
    const picked = [
      `${tree}/Documents/zeta.md`,
      `${tree}/Documents/report.pdf`,
      `${tree}/Downloads/song.mp3`,
    ];
    assert.deepEqual(chips, picked);

    await agent.control('requests/clear');
    await ask('look at these');
    await untilChatHas('You wrote: look at these');
    const [body] = (await agent.requestsTo('/chat/stream')).map((r) => JSON.parse(r.body));
    assert.deepEqual(body.file_paths, picked);
  });

  it('shows listing failures with Retry', async () => {
    await freshChat();
    await agent.route({
      method: 'POST',
      path: '/execute_tool',
      json: { success: false },
    });
    await page.getByRole('button', { name: 'Attach files' }).click();
    await until(
      page,
      () =>
        document.querySelector('[data-file-picker]')?.textContent.includes('Failed to list files'),
      null,
      '"Failed to list files"',
    );
    await agent.route({
      method: 'POST',
      path: '/execute_tool',
      status: 500,
      json: {},
    });
    await picker().getByRole('button', { name: 'Retry' }).click();
    await until(
      page,
      () => document.querySelector('[data-file-picker]')?.textContent.includes('Server error: 500'),
      null,
      '"Server error: 500"',
    );
    // Nothing was listed yet, so Retry asks for the empty path: the agent's home.
    await picker().getByRole('button', { name: 'Retry' }).click();
    await entry(join(agent.home.home, 'picks')).waitFor();
    const asked = (await agent.requestsTo('/execute_tool')).map((r) => JSON.parse(r.body).args);
    assert.deepEqual(asked.slice(-3), [
      { path: '/', show_hidden: false },
      { path: '', show_hidden: false },
      { path: '', show_hidden: false },
    ]);
    await picker().getByRole('button', { name: 'Cancel' }).click();
  });

  it('says so when the agent stops before the list comes', async () => {
    await agent.route({
      method: 'GET',
      path: '/api/chats',
      json: { sessions: [] },
      delay_ms: 3000,
    });
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'close' });
    await until(page, () => !document.querySelector('[data-chat-view]'), null, 'chat closed');
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'open' });
    await waitFor(async () => (await agent.requestsTo('/api/chats')).length > 0, {
      what: 'the list asked for',
    });
    await agent.stop();
    await toast("Couldn't reach the agent to load chats");
  });
});
