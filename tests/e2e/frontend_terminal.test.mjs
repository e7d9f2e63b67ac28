// The terminal app in Chromium, where there is no native side: every tab shows the one yellow
// line saying a shell needs the desktop application, the tabs and their labels work, and the
// page asks nothing of anyone for it.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

// Each tab: its label, whether it is active, and the yellow text of its terminal's screen.
function tabs() {
  const views = [...document.querySelectorAll('[data-testid="pty-terminal"]')];
  return [...document.querySelectorAll('[data-testid="terminal-tab"]')].map((tab, i) => [
    tab.textContent,
    tab.getAttribute('aria-selected') === 'true',
    [...(views[i]?.querySelectorAll('.xterm-rows span.xterm-fg-3') ?? [])]
      .map((s) => s.textContent)
      .join('')
      .trim(),
  ]);
}

const LINE = 'A live shell needs the DevodIZ desktop application.';

describe('terminal app in Chromium', { timeout: 240_000 }, () => {
  let suite;
  let page;

  before(async () => {
    suite = await startChromiumSuite('frontend-terminal', { desktop: true, eventStream: true });
    ({ page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  // The page's clock is held: each look moves it on a little, so the terminals draw.
  const tabsAre = async (want) => {
    let now;
    await waitFor(
      async () => {
        await runClock(page, 50, 0);
        now = await page.evaluate(tabs);
        return JSON.stringify(now) === JSON.stringify(want);
      },
      { what: `tabs ${JSON.stringify(want)}` },
    ).catch((e) => {
      throw new Error(`${e.message}; now ${JSON.stringify(now)}`);
    });
  };

  it('shows one yellow line per tab and keeps its tab rules', async () => {
    const before = (await suite.agent.requests()).length;
    await suite.agent.emit('UI_COMMAND', { surface: 'terminal', action: 'open' });
    await tabsAre([['Terminal 1', true, LINE]]);
    await page.getByTitle('New Tab').click();
    await page.getByTitle('New Tab').click();
    await tabsAre([
      ['Terminal 1', false, LINE],
      ['Terminal 2', false, LINE],
      ['Terminal 3', true, LINE],
    ]);
    await page.getByText('Terminal 1', { exact: true }).click();
    await page.getByLabel('Close Terminal 2').click();
    await tabsAre([
      ['Terminal 1', true, LINE],
      ['Terminal 3', false, LINE],
    ]);
    // Minimise keeps the tabs; the chat bar's button shows them again.
    await page.getByTitle('Minimize').click();
    await until(
      page,
      () => document.querySelector('[data-surface="terminal"]')?.dataset.shown === 'false',
      undefined,
      'the terminal hidden',
    );
    await suite.agent.emit('UI_COMMAND', { surface: 'terminal', action: 'open' });
    await tabsAre([
      ['Terminal 1', true, LINE],
      ['Terminal 3', false, LINE],
    ]);
    await page.getByLabel('Close Terminal 3').click();
    await page.getByLabel('Close Terminal 1').click();
    await until(
      page,
      () => document.querySelector('[data-surface="terminal"]') === null,
      undefined,
      'the terminal closed',
    );
    await settle();
    const asked = (await suite.agent.requests()).slice(before).map((r) => r.target.split('?')[0]);
    assert.deepEqual(
      asked.filter(
        (target) =>
          !['/_test/emit', '/_test/requests'].includes(target) && !target.startsWith('/api/'),
      ),
      [],
    );
  });
});
