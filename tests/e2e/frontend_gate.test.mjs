// The start-up gate and the offline banner of the interface in Chromium, as a plain web page
// talking to the stand-in agent, with the page's clock driven by the test.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, it } from 'node:test';
import { openPausedPage, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';

const BANNER = 'AI core is not responding — reconnecting… Local apps keep working.';

const view = () => ({
  gate: document.querySelector('[data-testid="startup-gate"]') !== null,
  desktop:
    document.querySelector('[data-testid="desktop"]')?.getAttribute('data-workspace') ?? null,
  banner: [...document.querySelectorAll('[role="status"]')].some((e) =>
    e.textContent.includes('AI core is not responding'),
  ),
  bannerText: document.querySelector('[role="status"]')?.textContent ?? null,
  updater: document.querySelector('[role="dialog"][aria-label="Update"]') !== null,
  enterAnyway: [...document.querySelectorAll('button')].some(
    (b) => b.textContent === 'Enter desktop anyway',
  ),
  lateText: document.body.textContent.includes('The AI core is taking longer than usual to start.'),
});

describe('start-up gate in Chromium', { timeout: 240_000 }, () => {
  let site;
  let agent;
  let browser;
  let page;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-gate');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  beforeEach(async () => {
    await page?.context().close();
    page = null;
    await agent.health('ok');
    await agent.control('requests/clear');
  });

  // How many health checks reached the agent so far.
  const healthChecks = async () =>
    (await agent.requests()).filter((r) => r.method === 'GET' && r.target === '/health').length;

  // Advances the page's clock and waits until the checks it started have been answered.
  async function runAndSettle(ms, checksExpected) {
    // In steps shorter than a check's time limit, with real time between them for the answers
    // to arrive: one jump would fire every check's limit before any answer could.
    await page.clock.runFor(0);
    for (let left = ms; left > 0; left -= 1_000) {
      await page.clock.runFor(Math.min(1_000, left));
      await settle(30);
    }
    if (checksExpected !== undefined) {
      await until(page, () => true, null, 'page');
      const deadline = Date.now() + 10_000;
      while ((await healthChecks()) < checksExpected) {
        if (Date.now() > deadline) throw new Error(`fewer than ${checksExpected} health checks`);
        await settle(50);
      }
    }
    await settle();
  }

  it('shows the desktop with no banner when the agent answers "ok" at once', async () => {
    page = await openPausedPage(browser, site.url);

    await until(
      page,
      () => document.querySelector('[data-testid="desktop"]') !== null,
      null,
      'desktop',
    );
    const shown = await page.evaluate(view);
    assert.equal(shown.gate, false);
    assert.equal(shown.desktop, '0');
    assert.equal(shown.banner, false);
    assert.equal(shown.updater, false, 'outside the application the updater never shows');
  });

  it('keeps the gate on "starting", offers entering at 30 s, and drops the banner on "ok"', async () => {
    await agent.health('starting');
    page = await openPausedPage(browser, site.url);
    await until(
      page,
      () => document.querySelector('[data-testid="startup-gate"]') !== null,
      null,
      'gate',
    );
    await runAndSettle(28_000, 15);

    let shown = await page.evaluate(view);
    assert.equal(shown.gate, true, 'a 200 with status "starting" is not healthy');
    assert.equal(shown.desktop, null);
    assert.equal(shown.enterAnyway, false, 'not before 30 s');

    await runAndSettle(2_000);
    shown = await page.evaluate(view);
    assert.equal(shown.enterAnyway, true);
    assert.equal(shown.lateText, true);

    await page.getByRole('button', { name: 'Enter desktop anyway' }).click();
    shown = await page.evaluate(view);
    assert.equal(shown.desktop, '0');
    assert.equal(shown.bannerText, BANNER);

    await agent.health('ok');
    const before = await healthChecks();
    await runAndSettle(2_000, before + 1);
    await until(
      page,
      () => document.querySelector('[role="status"]') === null,
      null,
      'banner gone',
    );
    assert.equal((await page.evaluate(view)).desktop, '0');
  });

  it('while healthy, shows the banner after two failed checks in a row, not after one', async () => {
    page = await openPausedPage(browser, site.url);
    await until(
      page,
      () => document.querySelector('[data-testid="desktop"]') !== null,
      null,
      'desktop',
    );
    // The first success restarts the poll, which checks again at once: let that one land first.
    await runAndSettle(0, 2);
    await agent.health('down');
    const start = await healthChecks();
    assert.equal(start, 2);

    await runAndSettle(5_000, start + 1);
    assert.equal((await page.evaluate(view)).banner, false, 'one failure shows nothing');

    await agent.health('ok');
    await runAndSettle(5_000, start + 2);
    await agent.health('down');
    await runAndSettle(5_000, start + 3);
    assert.equal(
      (await page.evaluate(view)).banner,
      false,
      'a success in between resets the count',
    );

    await runAndSettle(5_000, start + 4);
    await until(page, () => document.querySelector('[role="status"]') !== null, null, 'banner');
    assert.equal((await page.evaluate(view)).bannerText, BANNER);

    await agent.health('ok');
    await runAndSettle(5_000, start + 5);
    await until(
      page,
      () => document.querySelector('[role="status"]') === null,
      null,
      'banner gone',
    );
    assert.equal((await page.evaluate(view)).gate, false, 'the gate never returns');
  });

  it('with a hung agent, shows the banner once two checks have failed at their deadlines', async () => {
    page = await openPausedPage(browser, site.url);
    await until(
      page,
      () => document.querySelector('[data-testid="desktop"]') !== null,
      null,
      'desktop',
    );
    await runAndSettle(0, 2);
    // Accepts every check and answers none for the rest of the test.
    await agent.control('health', { mode: 'slow', delay_ms: 600_000 });
    const start = await healthChecks();

    // The checks made at 5 s and 10 s hang; each is given up at its 4-s deadline.
    await runAndSettle(5_000, start + 1);
    await runAndSettle(5_000, start + 2);
    await runAndSettle(3_900);
    assert.equal((await page.evaluate(view)).banner, false, 'one failed check shows nothing');
    await runAndSettle(100);
    await until(page, () => document.querySelector('[role="status"]') !== null, null, 'banner');
    assert.equal((await page.evaluate(view)).bannerText, BANNER);
  });

  it('on the second screen starts on workspace index 1 and never shows the banner', async () => {
    await agent.health('down');
    page = await openPausedPage(browser, `${site.url}/?screen=second`);
    await runAndSettle(30_000, 15);
    await page.getByRole('button', { name: 'Enter desktop anyway' }).click();
    await runAndSettle(10_000);

    const shown = await page.evaluate(view);
    assert.equal(shown.desktop, '1');
    assert.equal(shown.banner, false);
    // Whether the second screen asks for updates is checked in the real shell: outside the
    // application the updater never checks at all, so here it could not fail.
  });
});
