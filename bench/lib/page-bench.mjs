// What the interface's page benchmarks share: the frame-interval figures, and the test build's
// desktop opened in Chromium against the stand-in agent, cleaned up whatever the run does.
import { startChromiumSuite, withAddresses } from '../../tests/e2e/lib/frontend-page.mjs';

/** Frames, median, 95th percentile and longest of requestAnimationFrame intervals (ms). */
export function frameFigures(deltas) {
  const sorted = [...deltas].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return {
    frames: sorted.length,
    p50: +at(0.5).toFixed(2),
    p95: +at(0.95).toFixed(2),
    max: +sorted[sorted.length - 1].toFixed(2),
  };
}

/**
 * Opens the desktop at 1920×1080 once `ready` (a selector) shows, then resolves with what
 * `run({page, agent})` gives; `beforeLoad(agent)` may fill the stand-in before the page loads.
 */
export async function withChromiumDesktop(name, ready, run, { beforeLoad } = {}) {
  const suite = await startChromiumSuite(name, { prepare: beforeLoad });
  try {
    const context = await suite.browser.newContext({ viewport: { width: 1920, height: 1080 } });
    const page = await context.newPage();
    // The test build finds this run's stand-in by the addresses in its URL.
    await page.goto(withAddresses(suite.site.url));
    await page.waitForSelector(ready);
    return await run({ page, agent: suite.agent });
  } finally {
    await suite.cleanup();
  }
}
