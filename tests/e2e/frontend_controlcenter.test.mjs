// The Control Center in Chromium, where no native bridge exists and every device command is
// rejected: the panel opens from the chat bar and keeps its opening values through its polls,
// the Wi-Fi list scans and ends in an empty box, the Bluetooth list in "No devices found", and
// the page raises no error.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { runClock, startChromiumSuite, until } from './lib/frontend-page.mjs';

describe('the Control Center without a bridge, in Chromium', { timeout: 240_000 }, () => {
  let page;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-controlcenter', { desktop: true });
    ({ page } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const panel = () => page.getByTestId('control-center');

  it('keeps its opening values and ends both lists empty', async () => {
    await page.getByTitle('Control Center').click();
    await panel().waitFor();
    // Three poll periods of rejected commands change nothing.
    await runClock(page, 15_000);
    assert.equal(await panel().getByTestId('status-Wi-Fi').textContent(), 'Scanning...');
    assert.equal(await panel().getByTestId('level-Volume').textContent(), '50%');
    assert.equal(await panel().getByTestId('level-Display').textContent(), '70%');
    assert.equal(await panel().getByTestId('status-Bluetooth').textContent(), 'On');

    // Every text the Wi-Fi tile shows while its list is asked for.
    await page.evaluate(() => {
      const tile = document.querySelector('[data-testid="tile-Wi-Fi"]');
      window.__wifiTexts = [];
      new MutationObserver(() => window.__wifiTexts.push(tile.textContent)).observe(tile, {
        subtree: true,
        childList: true,
        characterData: true,
      });
    });
    await panel().getByTestId('tile-header-Wi-Fi').click();
    await until(
      page,
      () => document.querySelector('[data-testid="wifi-networks"]')?.children.length === 0,
      null,
      'the empty network box',
    );
    const texts = await page.evaluate(() => window.__wifiTexts);
    assert.ok(
      texts.some((t) => t.includes('Scanning…')),
      `no "Scanning…" among ${JSON.stringify(texts)}`,
    );

    await panel().getByTestId('tile-header-Bluetooth').click();
    await panel().getByText('No devices found').waitFor();
    assert.equal(await panel().getByTestId('wifi-networks').count(), 0, 'the Wi-Fi list stayed');
    assert.deepEqual(
      page.consoleLines.filter((l) => l.startsWith('pageerror')),
      [],
      'the page raised an error',
    );
  });
});
