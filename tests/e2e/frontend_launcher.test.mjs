// The application launcher and the clipboard history in Chromium against the stand-in agent:
// outside the application the launcher lists only the built-ins and asks nobody for anything;
// search is typed key by key; Ctrl+Shift+V toggles the history, which takes the page's copies.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';

const BUILT_INS = [
  'Simulation Studio',
  'Code Studio',
  'Browser',
  'Screenshot Tool',
  'Clipboard History',
];

const launcher = () => {
  const root = document.querySelector('[data-testid="app-launcher"]');
  if (!root) return null;
  return {
    loading: root.textContent.includes('Loading applications...'),
    empty: root.textContent.includes('No applications found'),
    tiles: [...root.querySelectorAll('[role="listitem"] button[title]')].map((b) => b.title),
    chips: [...root.querySelectorAll('[aria-label="Categories"] button')].map((b) => [
      b.textContent,
      b.getAttribute('aria-pressed'),
    ]),
  };
};

describe('launcher and clipboard history in Chromium', { timeout: 240_000 }, () => {
  let suite;
  let page;

  before(async () => {
    suite = await startChromiumSuite('frontend-launcher', { desktop: true, eventStream: true });
    ({ page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const launcherShows = (want, what) =>
    until(
      page,
      ([measure, expected]) => {
        const got = new Function(`return (${measure})()`)();
        return got && !got.loading && JSON.stringify(got.tiles) === expected && got;
      },
      [launcher.toString(), JSON.stringify(want)],
      what,
    );

  it('shows exactly the five built-ins, asks nobody, and search narrows them', async () => {
    const agentBefore = (await suite.agent.requests()).length;
    const servicesBefore = suite.services.requests.length;
    await page.click('[data-bar-element="applications"]');
    const shown = await launcherShows(BUILT_INS, 'the five built-ins');
    assert.deepEqual(shown.chips, [
      ['All', 'true'],
      ['Utilities', 'false'],
      ['System', 'false'],
    ]);
    await settle();
    // The desktop's own first-run check may still be on its way on a loaded machine.
    const agentAfter = (await suite.agent.requests())
      .slice(agentBefore)
      .filter((r) => r.target !== '/api/onboarding');
    assert.deepEqual(agentAfter, [], 'the launcher sent no request to the agent');
    assert.equal(suite.services.requests.length, servicesBefore, 'nor to outside services');

    await page.click('[data-testid="app-launcher"] button[aria-label="Search"]');
    const field = page.locator('[data-testid="app-launcher"] input[type="search"]');
    assert.equal(await field.evaluate((el) => el === document.activeElement), true);
    await page.keyboard.type('STUdio', { delay: 20 });
    await launcherShows(['Simulation Studio', 'Code Studio'], '"studio" in any case');
    await page.keyboard.type('x', { delay: 20 });
    await until(
      page,
      () => document.body.textContent.includes('No applications found'),
      null,
      'none',
    );

    // Hiding the field clears its text; a category narrows as well.
    await page.click('[data-testid="app-launcher"] button[aria-label="Search"]');
    await launcherShows(BUILT_INS, 'all again once the search hides');
    await page.click(
      '[data-testid="app-launcher"] [aria-label="Categories"] button:text("Utilities")',
    );
    await launcherShows(['Screenshot Tool', 'Clipboard History'], 'the Utilities chip');

    // A click on the layer outside the panel closes the launcher.
    await page.mouse.click(1250, 20);
    await until(
      page,
      () => !document.querySelector('[data-testid="app-launcher"]'),
      null,
      'closed',
    );
  });

  it('a built-in tile opens its surface and closes the launcher', async () => {
    await page.click('[data-bar-element="applications"]');
    await launcherShows(BUILT_INS, 'the launcher again');
    await page.click('[data-testid="app-launcher"] button[title="Clipboard History"]');
    await until(
      page,
      () =>
        !document.querySelector('[data-testid="app-launcher"]') &&
        document.querySelector('[data-testid="clipboard-history"]')?.textContent,
      null,
      'the clipboard history in place of the launcher',
    );
  });

  it('Ctrl+Shift+V toggles the history, and copying page text adds an entry', async () => {
    const history = () =>
      document.querySelector('[data-testid="clipboard-history"]')?.textContent ?? null;
    assert.match(await page.evaluate(history), /Nothing copied yet/);
    await page.mouse.click(640, 200);
    await page.keyboard.press('Control+Shift+V');
    await until(
      page,
      () => !document.querySelector('[data-testid="clipboard-history"]'),
      null,
      'closed',
    );

    // Words the page shows, selected (the desktop's own drag handling keeps the mouse from
    // selecting on its background), then copied with the keyboard.
    await page.evaluate(() => {
      const note = document.createElement('p');
      note.id = 'copy-source';
      note.textContent = 'Words worth keeping';
      note.style.cssText = 'position:fixed;left:40px;top:40px;z-index:99999;user-select:text';
      document.body.append(note);
      const range = document.createRange();
      range.selectNodeContents(note);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
    });
    await page.keyboard.press('Control+C');
    await page.keyboard.press('Control+Shift+V');
    const text = await until(
      page,
      () => document.querySelector('[data-testid="clipboard-history"]')?.textContent,
      null,
      'the history open again',
    );
    assert.match(text, /Words worth keeping/);
    assert.match(text, /1 items/);
    assert.match(text, /Just now/);
    await runClock(page, 90_000);
    await until(page, () => document.body.textContent.includes('1m ago'), null, '"1m ago" at 90 s');
  });
});
