// What the interface's page benchmarks share: the test build's desktop opened in Chromium against
// the stand-in agent, cleaned up whatever the run does (their figures are in ./figures.mjs).
import {
  loopbackOnly,
  startChromiumSuite,
  until,
  withAddresses,
} from '../../tests/e2e/lib/frontend-page.mjs';
import { machineLoad } from './figures.mjs';

/** What the start-up intro may take to end, from the desktop's first showing. */
const INTRO_MS = 20_000;

/**
 * Opens the desktop (at 1920×1080 unless `viewport` says otherwise) once `ready` (a selector)
 * shows, then resolves with what `run({page, agent})` gives; `beforeLoad(agent)` may fill the
 * stand-in before the page loads. The page keeps the real clock, so its timings are real.
 */
export async function withChromiumDesktop(
  name,
  ready,
  run,
  { beforeLoad, viewport = { width: 1920, height: 1080 } } = {},
) {
  const suite = await startChromiumSuite(name, { prepare: beforeLoad });
  try {
    const context = await suite.browser.newContext({ viewport });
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

/**
 * A benchmark of the agents dashboard: the desktop in Chromium past its start-up intro, the
 * dashboard opened by the chat bar's "Plugins", then `run({page, agent})`; prints the figures it
 * resolves with as one JSON line, with the load average before and after.
 */
export async function benchDashboard(name, run, options) {
  const figures = await withChromiumDesktop(
    name,
    '[data-testid="desktop"]',
    async (opened) => {
      const before = machineLoad();
      await until(
        opened.page,
        () => document.querySelector('[data-testid="intro-layer"]') === null,
        null,
        'the end of the start-up intro',
        INTRO_MS,
      );
      await opened.page.click('[data-bar-element="plugins"]');
      await opened.page.waitForSelector('[data-testid="agents-dashboard"]');
      const result = await run(opened);
      return { ...result, load: { before, after: machineLoad() } };
    },
    options,
  );
  console.log(JSON.stringify(figures));
}
