// The browser app in Chromium against the stand-in agent: outside the application the page area
// says where the embedded browser runs and no tab (and no native call) is made; with seeded
// storage the bookmarks and history pages filter as the user types, remove a row and clear.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { settle, startChromiumSuite, until } from './lib/frontend-page.mjs';

const HISTORY = [
  { url: 'https://news.test/today', title: 'Morning Paper', ts: 3000 },
  { url: 'https://shop.test/CART', title: 'Basket', ts: 2000 },
  { url: 'https://docs.test/guide', title: 'Guide to Paper Folding', ts: 1000 },
];
const BOOKMARKS = [
  { url: 'https://recipes.test/soup', title: 'Soup', ts: 20 },
  { url: 'https://maps.test/', title: 'Atlas', ts: 10 },
];

const rows = (which) =>
  [...document.querySelectorAll(`[data-testid="browser-${which}"] li[data-entry-ts]`)].map((li) =>
    Number(li.dataset.entryTs),
  );

describe('browser app in Chromium', { timeout: 240_000 }, () => {
  let suite;
  let page;

  before(async () => {
    suite = await startChromiumSuite('frontend-browser', { desktop: true, eventStream: true });
    ({ page } = suite);
    await page.evaluate(
      ([history, bookmarks]) => {
        localStorage.setItem('tarni_browser_history', JSON.stringify(history));
        localStorage.setItem('tarni_browser_bookmarks', JSON.stringify(bookmarks));
      },
      [HISTORY, BOOKMARKS],
    );
  });

  after(async () => {
    await suite?.cleanup();
  });

  const rowsAre = (which, want, what) =>
    until(
      page,
      ([w, expected]) => {
        const got = [
          ...document.querySelectorAll(`[data-testid="browser-${w}"] li[data-entry-ts]`),
        ].map((li) => Number(li.dataset.entryTs));
        return JSON.stringify(got) === expected;
      },
      [which, JSON.stringify(want)],
      what,
    ).catch(async (e) => {
      throw new Error(`${e.message}; rows ${JSON.stringify(await page.evaluate(rows, which))}`);
    });

  it('opens with Ctrl+Shift+B on a page area that says where it runs, making no tab', async () => {
    await page.keyboard.press('Control+Shift+B');
    await until(
      page,
      () =>
        document
          .querySelector('[data-testid="browser-page-area"]')
          ?.textContent.includes('The embedded browser runs inside the DevodIZ app.'),
      null,
      'the page area outside the application',
    );
    await settle();
    assert.equal(await page.locator('[data-testid="browser-tabs"] [role="tab"]').count(), 0);
    assert.equal(await page.locator('[data-testid="browser-address"]').inputValue(), '');
    assert.deepEqual(
      page.consoleLines.filter((line) => /^(error|pageerror)/.test(line)),
      [],
      'the page logged no error',
    );
  });

  it('filters the bookmarks by title or address as the user types, and removes one', async () => {
    await page.click('button[title="Bookmarks"]');
    await rowsAre('bookmarks', [20, 10], 'both bookmarks');
    const field = page.locator('[data-testid="browser-bookmarks"] input[type="search"]');
    assert.equal(await field.getAttribute('placeholder'), 'Search bookmarks…');
    await field.click();
    await page.keyboard.type('ATL', { delay: 20 });
    await rowsAre('bookmarks', [10], 'the bookmark titled Atlas');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('RECIPES.test', { delay: 20 });
    await rowsAre('bookmarks', [20], 'the bookmark by its address');
    await page.keyboard.type('x', { delay: 20 });
    await until(
      page,
      () =>
        document
          .querySelector('[data-testid="browser-bookmarks"]')
          ?.textContent.includes('No matches.'),
      null,
      '"No matches."',
    );
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    await page.click(
      '[data-testid="browser-bookmarks"] li[data-entry-ts="20"] button[title="Remove"]',
    );
    await rowsAre('bookmarks', [10], 'the bookmark left after removing Soup');
    const saved = await page.evaluate(() =>
      JSON.parse(localStorage.getItem('tarni_browser_bookmarks')),
    );
    assert.deepEqual(saved, [BOOKMARKS[1]]);
    await page.click('button[title="Back to page"]');
    assert.equal(await page.locator('[data-testid="browser-bookmarks"]').count(), 0);
  });

  it('filters the history ignoring case, removes by time and clears it all', async () => {
    // Another window's visit lands in storage meanwhile: opening the page reads it afresh.
    await page.evaluate(() => {
      const list = JSON.parse(localStorage.getItem('tarni_browser_history'));
      list.unshift({ url: 'https://late.test/', title: 'Late visit', ts: 4000 });
      localStorage.setItem('tarni_browser_history', JSON.stringify(list));
    });
    await page.click('button[title="History"]');
    await rowsAre('history', [4000, 3000, 2000, 1000], 'the whole history, newest first');
    const field = page.locator('[data-testid="browser-history"] input[type="search"]');
    await field.click();
    await page.keyboard.type('paPER', { delay: 20 });
    await rowsAre('history', [3000, 1000], 'the two pages about paper');
    await page.click(
      '[data-testid="browser-history"] li[data-entry-ts="1000"] button[title="Remove"]',
    );
    await rowsAre('history', [3000], 'the paper page left');
    await field.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    await rowsAre('history', [4000, 3000, 2000], 'three pages');
    await page.click('[data-testid="browser-history"] button:has-text("Clear all")');
    await until(
      page,
      () =>
        document
          .querySelector('[data-testid="browser-history"]')
          ?.textContent.includes('No history yet.'),
      null,
      '"No history yet."',
    );
    assert.equal(await page.evaluate(() => localStorage.getItem('tarni_browser_history')), '[]');
  });
});
