// The desktop chat bar in Chromium against the stand-in agent, the page's
// clock paused: a typed question clears the workspace and lays the scripted answer out widget
// by widget; failures become error widgets; "Clear Windows" keeps to its workspace across a
// switch; MAP_INTENT, WIDGET_REPAIRED and CHAT_RESPONSE drive the desktop.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
  DROPS_FOR_RETRIES,
  openDesktop,
  runClock,
  settle,
  startChromiumSuite,
  until,
} from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const text = (content) => ({ type: 'text', content });

// Every frame of the shown workspace: its title, its text and whether it is slid out.
function frames() {
  return [...document.querySelectorAll('[data-testid="widget-frame"]')].map((f) => [
    f.dataset.title,
    f.querySelector('[data-testid="frame-content"]')?.textContent ?? '',
    f.style.opacity === '0' ? 'out' : 'in',
  ]);
}

describe('desktop chat bar in Chromium', { timeout: 180_000 }, () => {
  let site;
  let agent;
  let browser;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-chatbar');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streams = async () => (await agent.state()).event_streams;
  const chats = async () => (await agent.requestsTo('/chat')).filter((r) => r.method === 'POST');

  // A fresh desktop whose event stream is open; `done` closes it again.
  const desktop = async () => {
    const page = await openDesktop(browser, site);
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    return page;
  };
  const done = async (page) => {
    await page.context().close();
    await waitFor(async () => (await streams()) === 0, { what: 'the event stream closed' });
  };

  const framesAre = (page, want) =>
    until(
      page,
      ([measure, expected]) => {
        const got = new Function(`return (${measure})()`)();
        return JSON.stringify(got) === expected;
      },
      [frames.toString(), JSON.stringify(want)],
      `frames ${JSON.stringify(want)}`,
    ).catch(async (e) => {
      throw new Error(`${e.message}; now ${JSON.stringify(await page.evaluate(frames))}`);
    });
  const spinner = (page) => page.locator('[data-bar-element="spinner"]').count();

  it('clears, then asks with the context of before and lays the answer out 100 ms apart', async () => {
    const page = await desktop();
    try {
      await agent.emit('SPAWN_UI', { components: [text('a'), text('b'), text('c')] });
      const old = [
        ['Agent UI', 'a', 'in'],
        ['Agent UI', 'b', 'in'],
        ['Agent UI', 'c', 'in'],
      ];
      await framesAre(page, old);
      await agent.route({
        method: 'POST',
        path: '/chat',
        json: { components: [text('sun'), text('wind'), text('rain')] },
      });
      const before = (await chats()).length;
      const input = page.getByTestId('chat-input');
      await input.pressSequentially('weather in Oslo');
      await input.press('Enter');
      await framesAre(
        page,
        old.map(([t, c]) => [t, c, 'out']),
      );
      assert.equal(await input.inputValue(), '');
      await settle(300);
      assert.equal((await chats()).length, before, 'no request before the 600 ms');

      await runClock(page, 600, 0);
      const q = 'weather in Oslo';
      await framesAre(page, [[q, 'sun', 'in']]);
      const sent = (await chats()).slice(before);
      assert.equal(sent.length, 1);
      assert.deepEqual(JSON.parse(sent[0].body), {
        message: q,
        ui_context: 'Desktop cards: text: "Agent UI", text: "Agent UI", text: "Agent UI"',
      });
      assert.equal(await spinner(page), 1);
      await runClock(page, 100, 0);
      await framesAre(page, [
        [q, 'sun', 'in'],
        [q, 'wind', 'in'],
      ]);
      await runClock(page, 100, 0);
      await framesAre(page, [
        [q, 'sun', 'in'],
        [q, 'wind', 'in'],
        [q, 'rain', 'in'],
      ]);
      assert.equal(await spinner(page), 1, 'the spinner stays until the last widget');
      await runClock(page, 100, 0);
      await until(page, () => document.querySelector('[data-bar-element="spinner"]') === null);
    } finally {
      await done(page);
    }
  });

  it('turns failures into error widgets and leaves blanks and new lines unsent', async () => {
    const page = await desktop();
    try {
      const input = page.getByTestId('chat-input');
      const ask = async (question) => {
        await input.press('Control+a');
        await input.pressSequentially(question);
        await input.press('Enter');
      };
      await agent.route({ method: 'POST', path: '/chat', status: 500, json: { detail: 'x' } });
      await ask('will it snow');
      await framesAre(page, [['will it snow', 'Error: 500', 'in']]);

      await agent.route({ method: 'POST', path: '/chat', drop: true, times: DROPS_FOR_RETRIES });
      await ask('and tomorrow');
      await runClock(page, 600, 0);
      await framesAre(page, [['Error', 'Connection failed: Failed to fetch', 'in']]);
      await agent.clearRoutes();
      await until(page, () => document.querySelector('[data-bar-element="spinner"]') === null);

      const sent = (await chats()).length;
      await ask('   ');
      await input.press('Control+a');
      await input.pressSequentially('line one');
      await input.press('Shift+Enter');
      await input.pressSequentially('line two');
      assert.equal(await input.inputValue(), 'line one\nline two');
      await settle(300);
      assert.equal((await chats()).length, sent, 'blanks and Shift+Enter send nothing');

      const expanded = () => page.getByTestId('chat-bar').getAttribute('data-expanded');
      await input.fill('');
      await input.blur();
      assert.equal(await expanded(), 'false');
      await input.focus();
      assert.equal(await expanded(), 'true');
      assert.equal(await page.getByTitle('Clear Windows').count(), 0, 'the side groups give way');
      await input.blur();
      assert.equal(await expanded(), 'false');
    } finally {
      await done(page);
    }
  });

  it('keeps clearing to its workspace and acts on the desktop events', async () => {
    const page = await desktop();
    try {
      const key = (combo) => page.keyboard.press(combo);
      await agent.emit('SPAWN_UI', { query: 'one', components: [text('a'), text('b')] });
      await framesAre(page, [
        ['one', 'a', 'in'],
        ['one', 'b', 'in'],
      ]);
      await key('Control+2');
      await agent.emit('SPAWN_UI', { query: 'two', components: [text('c')] });
      await framesAre(page, [['two', 'c', 'in']]);
      const otherId = await page.locator('[data-widget-id]').getAttribute('data-widget-id');
      await key('Control+1');
      await page.getByTitle('Clear Windows').click();
      await framesAre(page, [
        ['one', 'a', 'out'],
        ['one', 'b', 'out'],
      ]);
      await key('Control+2');
      await runClock(page, 600);
      await framesAre(page, [['two', 'c', 'in']]);
      await key('Control+1');
      await framesAre(page, []);

      // WIDGET_REPAIRED reaches a widget of the current workspace, never one of another.
      await agent.emit('SPAWN_UI', { query: 'here', components: [text('broken')] });
      await framesAre(page, [['here', 'broken', 'in']]);
      const hereId = await page.locator('[data-widget-id]').getAttribute('data-widget-id');
      const repaired = { components: [text('repaired')] };
      await agent.emit('WIDGET_REPAIRED', { id: otherId, data: repaired });
      await agent.emit('WIDGET_REPAIRED', { id: hereId, data: repaired });
      await framesAre(page, [['here', 'repaired', 'in']]);
      await key('Control+2');
      await framesAre(page, [['two', 'c', 'in']]);
      await key('Control+1');

      // MAP_INTENT opens the maps; a second one brings them above a surface raised meanwhile.
      const z = (id) =>
        page.evaluate(
          (s) => Number(document.querySelector(`[data-surface="${s}"]`)?.dataset.z ?? -1),
          id,
        );
      await agent.emit('MAP_INTENT', { query: 'cafes' });
      await until(page, () => document.querySelector('[data-surface="agentMap"]') !== null);
      await agent.emit('UI_COMMAND', { surface: 'codeStudio', action: 'open' });
      await until(page, () => document.querySelector('[data-surface="codeStudio"]') !== null);
      assert.ok((await z('codeStudio')) > (await z('agentMap')));
      await agent.emit('MAP_INTENT', { query: 'museums' });
      await waitFor(async () => (await z('agentMap')) > (await z('codeStudio')), {
        what: 'the maps raised',
      });

      await agent.emit('CHAT_RESPONSE', { content: 'Hello from the agent' });
      await until(page, () => document.querySelector('[data-surface="revedEvev"]') !== null);

      // PrintScreen reaches the desktop while the input takes the typing.
      const tool = () => page.locator('[data-surface="screenshotTool"]').count();
      const input = page.getByTestId('chat-input');
      await input.focus();
      await page.keyboard.type('abc');
      await key('PrintScreen');
      await waitFor(async () => (await tool()) === 1, { what: 'the screenshot tool' });
      await key('PrintScreen');
      await waitFor(async () => (await tool()) === 0, { what: 'the screenshot tool closed' });
      assert.equal(await input.inputValue(), 'abc');
    } finally {
      await done(page);
    }
  });
});
