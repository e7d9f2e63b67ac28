// The chat view in Chromium against the stand-in agent: streamed answers,
// Stop with and without a session, a failing stream with Retry, and assistant text that tries
// to run markup.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { chatViewText, runClock, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

/** One frame of the page's clock. */
const FRAME_MS = 20;
const line = (event) => ({ text: `data: ${JSON.stringify(event)}\n\n`, delay_ms: 0 });

describe('the chat view in Chromium', { timeout: 180_000 }, () => {
  let site;
  let agent;
  let page;
  let suite;
  const dialogs = [];

  before(async () => {
    suite = await startChromiumSuite('frontend-chat', { desktop: true });
    ({ site, agent, page } = suite);
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void d.dismiss();
    });
    await waitFor(async () => (await agent.state()).event_streams === 1, {
      what: "the page's event stream",
    });
  });

  after(async () => {
    await suite?.cleanup();
  });

  const chatText = () => chatViewText(page).chatText();
  const untilChatHas = (text) => chatViewText(page).untilChatHas(text);

  // A fresh chat: closing the overlay drops every bit of its state.
  async function freshChat(params = {}) {
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'close' });
    await until(page, () => !document.querySelector('[data-chat-view]'), null, 'chat closed');
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'open', params });
    await until(page, () => !!document.querySelector('[data-chat-view]'), null, 'chat open');
  }

  async function ask(text) {
    const box = page.getByLabel('Message Tarni');
    await box.pressSequentially(text);
    await box.press('Enter');
  }

  const streamBodies = async () =>
    (await agent.requestsTo('/chat/stream')).map((r) => JSON.parse(r.body));

  it('streams the answer to a question the desktop opened it with', async () => {
    await freshChat({ message: 'hi' });
    await runClock(page, 200);
    await untilChatHas('You wrote: hi');
    const [body] = await streamBodies();
    assert.deepEqual(Object.keys(body).slice(0, 2), ['message', 'source']);
    assert.equal(body.message, 'hi');
    assert.equal(body.source, 'dashboard');
    // A second question continues the session the agent named.
    await ask('more');
    await untilChatHas('You wrote: more');
    assert.equal((await streamBodies())[1].session_id, 'standin-1');
  });

  it('Stop tells the agent only once it named a session', async () => {
    await agent.control('requests/clear');
    await agent.control('chat/script', { pieces: [], stall: true });
    await freshChat();
    await ask('too early');
    await page.getByRole('button', { name: 'Stop generating' }).click();
    await untilChatHas('Generation stopped');
    assert.deepEqual(await agent.requestsTo('/chat/stop'), []);

    await agent.control('chat/script', {
      pieces: [line({ session_id: 'sess-stall', messageId: 'm-1' }), line({ chunk: 'partial' })],
      stall: true,
    });
    await freshChat();
    await ask('slow');
    // A reply still streaming reaches the view on its next frame, and this page's clock is
    // paused: it is moved a frame at a time until the piece shows.
    await waitFor(
      async () => {
        await page.clock.runFor(FRAME_MS);
        return (await chatText()).includes('partial');
      },
      { what: 'chat text "partial"' },
    );
    await page.getByRole('button', { name: 'Stop generating' }).click();
    await untilChatHas('Generation stopped');
    const stops = await waitFor(
      async () => {
        const got = await agent.requestsTo('/chat/stop');
        return got.length > 0 && got;
      },
      { what: '/chat/stop' },
    );
    assert.deepEqual(
      stops.map((r) => JSON.parse(r.body)),
      [{ session_id: 'sess-stall' }],
    );
    assert.ok(!(await chatText()).includes('No response.'));
  });

  it('a failing stream shows its status, and Retry resends the question', async () => {
    await agent.control('chat/script', { status: 500, body: '{"detail":"boom"}' });
    await freshChat();
    await ask('fail once');
    await untilChatHas('The server failed with status 500.');
    await page.getByRole('button', { name: 'Retry' }).click();
    await untilChatHas('You wrote: fail once');
    assert.ok(!(await chatText()).includes('The server failed'));
    const bodies = await streamBodies();
    assert.equal(bodies.at(-1).message, 'fail once');
    assert.equal(bodies.at(-1).truncate_from, 0);
  });

  it('a stream cut before its end line shows the error with Retry, not an answer', async () => {
    await agent.control('chat/script', { pieces: [line({ chunk: 'half an ans' })] });
    await freshChat();
    await ask('cut short');
    await untilChatHas('Connection error: the answer ended before it was complete.');
    await page.getByRole('button', { name: 'Retry' }).click();
    await untilChatHas('You wrote: cut short');
  });

  it('assistant text never runs markup or leaves the page', async () => {
    await agent.control('chat/script', {
      pieces: [
        line({ chunk: 'Look <img src=x onerror=alert(1)> and ' }),
        line({ chunk: '[bad](javascript:alert(2)) and [site](https://example.org/page)' }),
        { text: 'data: [DONE]\n\n', delay_ms: 0 },
      ],
    });
    await freshChat();
    await ask('markup');
    await untilChatHas('site');
    const seen = await page.evaluate(() => {
      const answer = [...document.querySelectorAll('[data-answer]')].at(-1);
      return {
        text: answer.textContent,
        images: answer.querySelectorAll('img').length,
        hrefs: [...answer.querySelectorAll('a')].map((a) => a.getAttribute('href')),
      };
    });
    assert.match(seen.text, /<img src=x onerror=alert\(1\)>/);
    assert.equal(seen.images, 0);
    assert.ok(
      seen.hrefs.every((h) => h === null || h.startsWith('https:')),
      JSON.stringify(seen.hrefs),
    );
    const before = page.url();
    await page.getByText('site', { exact: true }).click();
    await page.getByText('bad', { exact: true }).click();
    await runClock(page, 300);
    assert.equal(page.url(), before);
    assert.ok(await page.evaluate(() => !!document.querySelector('[data-chat-view]')));
    assert.deepEqual(dialogs, []);
  });
});
