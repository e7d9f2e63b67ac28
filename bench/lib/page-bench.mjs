// What the interface's page benchmarks share: the test build's desktop opened in Chromium against
// the stand-in agent, cleaned up whatever the run does (their figures are in ./figures.mjs).
import {
  loopbackOnly,
  startChromiumSuite,
  withAddresses,
} from '../../tests/e2e/lib/frontend-page.mjs';

/**
 * Opens the desktop at 1920×1080 once `ready` (a selector) shows, then resolves with what
 * `run({page, agent})` gives; `beforeLoad(agent)` may fill the stand-in before the page loads.
 */
export async function withChromiumDesktop(name, ready, run, { beforeLoad } = {}) {
  const suite = await startChromiumSuite(name, { prepare: beforeLoad });
  try {
    const context = await suite.browser.newContext({ viewport: { width: 1920, height: 1080 } });
    // Nothing leaves the machine: a request to anywhere but loopback is refused.
    await loopbackOnly(context);
    const page = await context.newPage();
    // The test build finds this run's stand-in by the addresses in its URL.
    await page.goto(withAddresses(suite.site.url));
    await page.waitForSelector(ready);
    return await run({ page, agent: suite.agent });
  } finally {
    await suite.cleanup();
  }
}
