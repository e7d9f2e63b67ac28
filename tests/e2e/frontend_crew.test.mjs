// The confirmation card and the crew war room in Chromium against the stand-in agent, each
// placed by SPAWN_UI on the plain-browser event path, at 1280×800.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { agentUrl, openDesktop, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

describe('confirmation card and crew war room in Chromium', { timeout: 180_000 }, () => {
  let agent;
  let browser;
  let site;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-crew');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const streams = async () => (await agent.state()).event_streams;

  // A fresh desktop holding the one component, once `ready` (a selector inside it) shows.
  const spawned = async (component, ready) => {
    const page = await openDesktop(browser, site);
    await waitFor(async () => (await streams()) === 1, { what: "the page's event stream" });
    await agent.emit('SPAWN_UI', { query: 'probe', components: [component] });
    await until(page, (s) => document.querySelector(s) !== null, ready, ready);
    return page;
  };

  const done = async (page) => {
    await page.context().close();
    await waitFor(async () => (await streams()) === 0, { what: 'the event stream closed' });
  };

  const cardState = (page, state) =>
    until(
      page,
      (s) => document.querySelector('[data-testid="confirmation-card"]')?.dataset.state === s,
      state,
      `the card ${state}`,
    );
  const cardText = (page) => page.locator('[data-testid="confirmation-card"]').innerText();
  const confirmBodies = async () =>
    (await agent.requestsTo('/api/confirm')).map((request) => request.body);

  it('confirms a card without data with exactly an empty payload', async () => {
    const page = await spawned({ type: 'confirmation' }, '[data-testid="confirmation-card"]');
    try {
      assert.equal(await page.getByTestId('confirmation-message').textContent(), 'Are you sure?');
      await agent.route({ method: 'POST', path: '/api/confirm', json: { response: '' } });
      await page.getByRole('button', { name: 'Confirm' }).click();
      await cardState(page, 'done');
      assert.equal(await cardText(page), 'Action completed');
      assert.deepEqual(await confirmBodies(), ['{"payload":{}}']);
    } finally {
      await done(page);
    }
  });

  it('shows the action it confirms, comes back after a 500 and confirms on a second press', async () => {
    await agent.control('requests/clear');
    const page = await spawned(
      {
        type: 'confirmation_card',
        data: {
          message: 'Delete the <b>report</b>?',
          action: 'delete_file',
          target: { path: '/home/u/report.pdf' },
          payload: { trash: true },
        },
      },
      '[data-testid="confirmation-card"]',
    );
    try {
      const details = await page.getByTestId('confirmation-details').innerText();
      assert.match(details, /delete_file/);
      assert.match(details, /\{"path":"\/home\/u\/report.pdf"\}/);
      assert.ok(await page.getByTestId('confirmation-details').isVisible());
      assert.equal(await page.locator('[data-testid="confirmation-message"] b').count(), 0);

      await agent.route({ method: 'POST', path: '/api/confirm', status: 500, json: {} });
      await page.getByRole('button', { name: 'Confirm' }).click();
      await until(
        page,
        () =>
          (document.querySelector('[data-testid="confirmation-card"]')?.dataset.state ?? '') ===
            'pending' &&
          document.querySelectorAll('[data-testid="confirmation-card"] button').length === 2,
        null,
        'the buttons back after the 500',
      );
      assert.equal((await confirmBodies()).length, 1);
      await page.getByRole('button', { name: 'Confirm' }).click();
      await cardState(page, 'done');
      // The stand-in's own answer names the action it performed.
      assert.equal(await cardText(page), 'Done: delete_file');
      const bodies = (await confirmBodies()).map((body) => JSON.parse(body));
      assert.equal(bodies.length, 2);
      for (const body of bodies) {
        assert.deepEqual(body, {
          action: 'delete_file',
          target: { path: '/home/u/report.pdf' },
          payload: { trash: true },
        });
      }
    } finally {
      await done(page);
    }
  });

  it('cancels without a request', async () => {
    await agent.control('requests/clear');
    const page = await spawned(
      { type: 'confirmation', data: { message: 'Send it?', action: 'send_mail' } },
      '[data-testid="confirmation-card"]',
    );
    try {
      await page.getByRole('button', { name: 'Cancel' }).click();
      await cardState(page, 'cancelled');
      assert.equal(await cardText(page), 'Action cancelled');
      await settle(300);
      assert.deepEqual(await confirmBodies(), []);
    } finally {
      await done(page);
    }
  });

  it('war room: empty proposal, the fallback crew with no agent, Back, a failed run and Stop', async () => {
    const page = await spawned({ type: 'crew_war_room' }, '[data-testid="crew-war-room"]');
    const stage = (name) =>
      until(
        page,
        (s) => document.querySelector('[data-testid="crew-war-room"]')?.dataset.stage === s,
        name,
        `the ${name} stage`,
      );
    const roles = () => page.getByLabel('Role').evaluateAll((fields) => fields.map((f) => f.value));
    try {
      // Its own size: the widget layer scales every widget to the screen as a whole.
      const size = await page
        .getByTestId('crew-war-room')
        .evaluate((room) => [room.offsetWidth, room.offsetHeight]);
      assert.ok(size[0] >= 640 && size[1] >= 460, JSON.stringify(size));
      const goal = page.getByPlaceholder('e.g. Plan a go-to-market launch for our new API product');
      const assemble = page.getByRole('button', { name: 'Assemble crew' });
      assert.equal(await assemble.isDisabled(), true);
      await goal.pressSequentially('Launch the API');
      await agent.route({ method: 'POST', path: '/api/crew/assemble', json: {} });
      await assemble.click();
      await stage('crew');
      assert.equal(await page.getByTestId('crew-size').textContent(), 'Proposed crew (0)');
      assert.equal(await page.getByRole('button', { name: 'Start war room' }).isDisabled(), true);

      await page.getByRole('button', { name: 'Back' }).click();
      await stage('brief');
      assert.equal(await goal.inputValue(), 'Launch the API');
      await agent.stop();
      try {
        await assemble.click();
        await stage('crew');
      } finally {
        await agent.start();
      }
      assert.deepEqual(await roles(), ['Specialist', 'Validator']);
      assert.deepEqual(
        await page.getByLabel('Icon').evaluateAll((fields) => fields.map((f) => f.value)),
        ['🧠', '✅'],
      );

      const lead = page.getByLabel('Role').first();
      await lead.press('End');
      await lead.pressSequentially(' lead');
      const start = page.getByRole('button', { name: 'Start war room' });
      await agent.route({ method: 'POST', path: '/api/crew/run', status: 500, json: {} });
      await start.click();
      await waitFor(async () => (await agent.requestsTo('/api/crew/run')).length === 1, {
        what: 'the failing run',
      });
      await settle(300);
      assert.equal(await page.getByTestId('crew-war-room').getAttribute('data-stage'), 'crew');

      await agent.route({ method: 'POST', path: '/api/crew/run', json: { session_id: 's/1' } });
      await start.click();
      await stage('session');
      const [, run] = await agent.requestsTo('/api/crew/run');
      assert.deepEqual(JSON.parse(run.body), {
        goal: 'Launch the API',
        crew: [
          { name: 'specialist', role: 'Specialist lead', icon: '🧠', goal: '' },
          { name: 'validator', role: 'Validator', icon: '✅', goal: '' },
        ],
      });
      assert.equal(await page.getByText('The crew is convening…').isVisible(), true);
      await page.getByRole('button', { name: 'Stop' }).click();
      await waitFor(async () => (await agent.requestsTo('/api/crew/s%2F1/stop')).length === 1, {
        what: 'the stop of s/1',
      });

      await page.getByRole('button', { name: 'Back' }).click();
      await stage('crew');
      assert.equal(await page.getByTestId('crew-goal-text').textContent(), 'Launch the API');
      assert.deepEqual(await roles(), ['Specialist lead', 'Validator']);
    } finally {
      await done(page);
    }
  });

  it('the stand-in refuses bad crew scripts and unknown sessions', async () => {
    const post = async (path, body) => {
      const res = await fetch(`${agentUrl}${path}`, { method: 'POST', body: JSON.stringify(body) });
      return res.status;
    };
    assert.deepEqual(
      await Promise.all([
        post('/_test/crew/script', {}),
        post('/_test/crew/script', { events: [{ payload: {} }] }),
        post('/_test/crew/script', { events: [{ type: 'crew_phase', delay_ms: -1 }] }),
        post('/_test/crew/script', { events: [], answer_delay_ms: 'soon' }),
        post('/api/crew/assemble', { goal: 3 }),
        post('/api/crew/run', { goal: 'g' }),
        post('/api/crew/nobody/stop', {}),
      ]),
      [400, 400, 400, 400, 400, 400, 404],
    );
  });
});
