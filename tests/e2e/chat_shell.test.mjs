// The chat view in the real shell with the stand-in agent on its socket: a question handed to
// the chat by UI_COMMAND goes out through the shell's stream forwarding 150 ms after the chat
// opened; Stop during a stalled answer closes the agent connection and tells the agent; the
// answered chat is kept as build/artifacts/chat-answered.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const line = (event) => ({ text: `data: ${JSON.stringify(event)}\n\n`, delay_ms: 0 });

describe('the chat view in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('chat-shell');
  });

  after(async () => {
    await desktop?.stop();
  });

  const chatHas = (text) =>
    waitFor(
      () =>
        desktop.session.exec(
          (t) => (document.querySelector('[data-chat-view]')?.textContent ?? '').includes(t),
          text,
        ),
      { timeout: 15_000, what: `chat text "${text}"` },
    );

  async function openWith(message) {
    const { agent, session } = desktop;
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'close' });
    await waitFor(() => session.exec(() => !document.querySelector('[data-chat-view]')), {
      what: 'chat closed',
    });
    await agent.emit('UI_COMMAND', { surface: 'revedEvev', action: 'open', params: { message } });
  }

  it('answers, stops a stalled answer and keeps a screenshot', async () => {
    const { agent, session } = desktop;
    await waitFor(async () => (await agent.state()).event_streams >= 1, {
      what: "the shell's event stream",
    });
    await agent.control('requests/clear');
    // Saved chats are not the stand-in's: the list the chat reloads on a new session is empty.
    await agent.route({
      method: 'GET',
      path: '/api/chats',
      status: 200,
      json: { sessions: [] },
      times: 4,
    });
    // The page waits 150 ms from handling the open before it asks; it cannot handle the open
    // before the agent sent it (the agent logs requests by the same wall clock).
    const emittedAt = Date.now();
    await agent.emit('UI_COMMAND', {
      surface: 'revedEvev',
      action: 'open',
      params: { message: 'hi' },
    });
    await waitFor(() => session.exec(() => !!document.querySelector('[data-chat-view]')), {
      what: 'chat open',
    });
    await chatHas('You wrote: hi');
    const [asked] = await agent.requestsTo('/chat/stream');
    assert.deepEqual(JSON.parse(asked.body), { message: 'hi', source: 'dashboard' });
    // Through the shell's socket forwarding, not a page fetch.
    assert.ok(
      asked.headers.some(([k, v]) => k === 'Host' && v === 'localhost'),
      asked.headers,
    );
    // Asked 150 ms after the open, never at once. Measured from the view appearing this was
    // flaky: under load the view appears well after the open was handled.
    assert.ok(asked.at_ms - emittedAt >= 150, `asked ${asked.at_ms - emittedAt} ms after the open`);
    await session.exec(() => {
      window.getSelection()?.removeAllRanges();
    });
    await desktop.screenshot('chat-answered.png');

    await agent.control('chat/script', {
      pieces: [line({ session_id: 'sess-shell', messageId: 'm-s' }), line({ chunk: 'partial' })],
      stall: true,
    });
    await openWith('slow');
    await chatHas('partial');
    await session.exec(() => {
      document.querySelector('[aria-label="Stop generating"]').click();
    });
    await chatHas('Generation stopped');
    const stalled = await waitFor(
      async () => {
        const streams = await agent.requestsTo('/chat/stream');
        const last = streams.at(-1);
        return last?.client_closed_at_ms !== undefined && last;
      },
      { what: 'the hang-up of the stalled answer' },
    );
    assert.equal(JSON.parse(stalled.body).message, 'slow');
    const stops = await agent.requestsTo('/chat/stop');
    assert.deepEqual(
      stops.map((r) => JSON.parse(r.body)),
      [{ session_id: 'sess-shell' }],
    );
  });
});
