// The test build's agent event stream in Chromium: one stream open, events reach the page, and
// after the agent closes the stream the next request comes 2 s later on the page's clock.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { runClock, settle, startChromiumSuite } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

describe('agent events over HTTP in Chromium', { timeout: 240_000 }, () => {
  let agent;
  let page;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-events', { desktop: true });
    ({ agent, page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streamRequests = async () =>
    (await agent.requestsTo('/api/events')).filter((r) => r.method === 'GET');

  it('keeps exactly one event stream open', async () => {
    await waitFor(async () => (await agent.state()).event_streams === 1, {
      what: 'the event stream',
    });
    await runClock(page, 10_000, 500);
    assert.equal((await agent.state()).event_streams, 1);
    assert.equal((await streamRequests()).length, 1);
  });

  it('opens the stream again 2 s after the agent closes it, on the page clock', async () => {
    await agent.control('events/close');
    await waitFor(async () => (await agent.state()).event_streams === 0, {
      what: 'the closed stream',
    });
    await settle(500);
    assert.equal((await streamRequests()).length, 1, 'no request before the clock moves');

    await runClock(page, 1_900, 500);
    assert.equal((await streamRequests()).length, 1, 'none before 2 s');
    await runClock(page, 100);
    await waitFor(async () => (await streamRequests()).length === 2, {
      what: 'the second stream request',
    });
    await waitFor(async () => (await agent.state()).event_streams === 1, {
      what: 'the stream open again',
    });
  });
});
