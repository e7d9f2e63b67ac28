// The notification center and toasts in Chromium against the stand-in agent's notification
// store: the history of a seeded store, read-all (refused, then done), summarising a selection,
// the rules saved whole, each tab loading again on reopening; a live notification with an id
// that holds "/" and "?" as a toast, dismissed by its cross, and an action that opens the chat.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { agentUrl, runClock, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const HOUR_AGO = Math.floor(Date.now() / 1000) - 3600;
const seeded = ['Invoice due', 'Build done', 'Meeting moved', 'Disk almost full'].map(
  (title, i) => ({
    id: `s${i + 1}`,
    title,
    body: `About ${title}`,
    timestamp: HOUR_AGO + i,
  }),
);

describe('notification center and toasts in Chromium', { timeout: 180_000 }, () => {
  let agent;
  let page;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-notifications', {
      prepare: async (agent) => {
        await agent.control('notifications/seed', {
          records: seeded,
          tasks: [
            {
              id: 't1',
              name: 'Sorting the inbox',
              status: 'running',
              progress: 40,
            },
          ],
        });
      },
      desktop: true,
      eventStream: true,
    });
    ({ agent, page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const center = () => page.getByTestId('notification-center');
  const badge = () => center().getByTestId('unread-badge').textContent();
  const setCenter = async (action) => {
    await agent.emit('UI_COMMAND', {
      surface: 'notificationDashboard',
      action,
    });
    await until(
      page,
      (open) => {
        // Closed, the center stays mounted but is not drawn.
        const shown = document.querySelector('[data-testid="notification-center"]');
        return (shown !== null && getComputedStyle(shown).display !== 'none') === open;
      },
      action === 'open',
      `the center ${action}`,
    );
    await runClock(page, 400);
  };
  // Toasts are drawn on the frame after their event arrives; frames run on the page clock.
  const drawnToast = async (id) => {
    const toast = page.locator(`[data-toast-id="${id}"]`);
    await waitFor(
      async () => {
        await runClock(page, 20, 0);
        return (await toast.count()) === 1;
      },
      { what: `the toast ${id}` },
    );
    return toast;
  };
  const loads = async (path) => (await agent.requestsTo(`/api/notifications/${path}`)).length;

  it('shows the history, marks all read only when the agent agrees, and summarises', async () => {
    await setCenter('open');
    assert.equal(await center().getAttribute('data-tab'), 'History');
    assert.equal(await center().getByTestId('history-record').count(), 4);
    assert.equal(await badge(), '4 unread');
    assert.equal(await page.getByTestId('notification-toast').count(), 0, 'old records toasted');

    await agent.route({
      method: 'POST',
      path: '/api/notifications/read_all',
      status: 500,
    });
    await center().getByTitle('Mark all as read').click();
    await waitFor(() => page.consoleLines.some((l) => l.includes('Failed to mark all as read')), {
      what: 'the failure line',
    });
    assert.equal(await badge(), '4 unread');

    await center().getByTitle('Mark all as read').click();
    // The list is drawn on the next frame, which runs on the page clock.
    await waitFor(
      async () => {
        await runClock(page, 20, 0);
        return (await badge()) === 'Caught up';
      },
      { what: '"Caught up"' },
    );
    assert.equal(await loads('read_all'), 2);

    await center().getByText('Invoice due', { exact: true }).click();
    await center().getByText('Meeting moved', { exact: true }).click();
    await center().getByText('Summarize 2 selected').click();
    const [summary] = await waitFor(
      async () => {
        const sent = await agent.requestsTo('/api/notifications/summarize');
        return sent.length === 1 && sent;
      },
      { what: 'the summarise request' },
    );
    // In list order, newest first.
    assert.deepEqual(JSON.parse(summary.body), { ids: ['s3', 's1'] });
    await waitFor(async () => (await center().getByTestId('summarize').count()) === 0, {
      what: 'the selection cleared',
    });
  });

  it('saves the rules whole and loads each tab again on reopening', async () => {
    await center().getByRole('tab', { name: 'Tasks' }).click();
    await center().getByText('Sorting the inbox').waitFor();
    assert.equal(await center().getByText('RUNNING').count(), 1);
    await center().getByRole('tab', { name: 'Analytics' }).click();
    await center().locator('[data-field="total_processed"]').getByText('4').waitFor();

    await center().getByRole('tab', { name: 'Rules' }).click();
    const spam = center().locator('[data-title="Spam Keywords (Drop)"]');
    await spam.locator('[data-keyword="unsubscribe"]').waitFor();
    await spam.getByRole('textbox').pressSequentially(' Crypto ');
    await spam.getByRole('textbox').press('Enter');
    await spam.locator('[data-keyword="crypto"]').waitFor();
    const [saved] = await waitFor(
      async () => {
        const sent = (await agent.requestsTo('/api/notifications/rules')).filter(
          (r) => r.method === 'POST',
        );
        return sent.length === 1 && sent;
      },
      { what: 'the rules saved' },
    );
    const rules = JSON.parse(saved.body);
    assert.deepEqual(rules.level_1.spam_keywords, ['unsubscribe', 'limited offer', 'crypto']);
    assert.deepEqual(rules.level_1.critical_keywords, ['urgent', 'security']);
    assert.equal(rules.level_3_contextual.length, 2);
    const stored = await (await fetch(`${agentUrl}/api/notifications/rules`)).json();
    assert.deepEqual(stored.rules, rules);

    const before = {
      tasks: await loads('tasks'),
      rules: await loads('rules'),
    };
    await setCenter('close');
    await setCenter('open');
    await waitFor(async () => (await loads('rules')) === before.rules + 1, {
      what: 'the rules loaded again',
    });
    await center().getByRole('tab', { name: 'Tasks' }).click();
    await waitFor(async () => (await loads('tasks')) === before.tasks + 1, {
      what: 'the tasks loaded again',
    });
    await center().getByRole('tab', { name: 'History' }).click();
    await setCenter('close');
  });

  it('toasts a live notification with an awkward id; the cross and an action act on it', async () => {
    const notify = (record) =>
      fetch(`${agentUrl}/api/notifications/notify`, {
        method: 'POST',
        body: JSON.stringify(record),
      });
    await notify({
      id: 'a/b?c',
      title: 'Odd id',
      body: 'Slashes and marks',
      priority: 'critical',
    });
    const toast = await drawnToast('a/b?c');
    await toast.hover();
    await toast.getByTestId('toast-dismiss').click();
    await waitFor(
      async () => (await agent.requestsTo('/api/notifications/a%2Fb%3Fc/read')).length === 1,
      {
        what: 'the encoded read',
      },
    );
    await runClock(page, 400);
    // The leave motion ends on the document's timeline, which the paused page clock does not
    // hold: on a loaded machine it can outlast the clock's step.
    await waitFor(async () => (await toast.count()) === 0, { what: 'the dismissed toast gone' });

    await notify({
      id: 'deploy',
      title: 'Deploy ready',
      body: 'Ship it?',
      action_data: { intervention_options: ['Approve', 'Deny'] },
    });
    const asking = await drawnToast('deploy');
    await asking.getByRole('button', { name: 'Approve' }).click();
    await until(
      page,
      () => document.querySelector('[data-surface="revedEvev"]') !== null,
      null,
      'the chat',
    );
    await waitFor(
      async () => (await agent.requestsTo('/api/notifications/deploy/read')).length === 1,
      {
        what: 'the pivoted toast marked read',
      },
    );
  });

  it('holds a burst to five toasts, a huge one in reach, text wrapped and isolated', async () => {
    const notify = (record) =>
      fetch(`${agentUrl}/api/notifications/notify`, {
        method: 'POST',
        body: JSON.stringify(record),
      });
    const mounted = () => page.getByTestId('notification-toast').count();
    // A thousand at once, then fifty a second for two seconds of the page clock.
    for (let from = 0; from < 1000; from += 50) {
      await Promise.all(
        Array.from({ length: 50 }, (_, i) =>
          notify({ id: `burst-${from + i}`, title: `Burst ${from + i}` }),
        ),
      );
    }
    let most = 0;
    for (let step = 0; step < 20; step += 1) {
      await runClock(page, 50, 20);
      most = Math.max(most, await mounted());
    }
    for (let second = 0; second < 2; second += 1) {
      for (let i = 0; i < 50; i += 1) {
        await notify({ id: `steady-${second}-${i}`, title: `Steady ${i}` });
        await runClock(page, 20, 0);
        if (i % 10 === 0) most = Math.max(most, await mounted());
      }
    }
    // Past every lifetime and leave: the normal toasts are gone.
    for (let step = 0; step < 12; step += 1) {
      await runClock(page, 500, 20);
      most = Math.max(most, await mounted());
    }
    assert.ok(most <= 5, `${most} toasts mounted at once`);
    assert.ok(most >= 1, 'no toast drawn');
    await waitFor(async () => (await mounted()) === 0, { what: 'the burst gone' });

    await notify({
      id: 'huge',
      title: 'W'.repeat(300),
      body: `\u202Eevil ${'x '.repeat(10_500)}`,
      priority: 'critical',
    });
    const huge = await drawnToast('huge');
    const box = await page.evaluate(() => {
      const toast = document.querySelector(
        '[data-toast-id="huge"] [data-testid="notification-toast"]',
      );
      const title = toast.querySelector('[data-testid="toast-text"] > div');
      const rect = (el) => el.getBoundingClientRect().toJSON();
      return {
        toast: rect(toast),
        title: rect(title),
        cross: rect(toast.querySelector('[data-testid="toast-dismiss"]')),
        bidi: [title, title.nextElementSibling].map(
          (el) => `${el.dir} ${getComputedStyle(el).unicodeBidi}`,
        ),
        viewport: { width: innerWidth, height: innerHeight },
      };
    });
    assert.ok(box.toast.height <= box.viewport.height * 0.4 + 1, JSON.stringify(box));
    assert.ok(box.toast.top >= 0 && box.cross.top >= 0, JSON.stringify(box));
    assert.ok(box.title.right <= box.toast.right, JSON.stringify(box));
    assert.deepEqual(box.bidi, ['auto isolate', 'auto isolate']);
    await huge.hover();
    await huge.getByTestId('toast-dismiss').click();
    await waitFor(
      async () => (await agent.requestsTo('/api/notifications/huge/read')).length === 1,
      {
        what: 'the huge toast dismissed by its cross',
      },
    );
  });
});
