// The connector directory's sign-in in the real shell under headless sway, full screen at
// 1280 × 800: the provider's page drawn inside the modal's body (a grim probe), hidden while the
// launcher lies over the dashboard, closed by the agent's outcome for its server only, and
// closed with a cancel to the agent by Cancel, a tab switch and the dashboard closing
// (screenshot mcp-sign-in.png).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

describe('connector sign-in in the real shell', { timeout: 280_000 }, () => {
  let report;

  it('runs the scenario', async () => {
    report = await runSwayScenario(
      'mcp_sway_scenario.mjs',
      [
        'webdriver.mjs',
        'sway-shell.mjs',
        'png.mjs',
        'mcp-fixture.mjs',
        '../fixtures/browser/red.html',
      ],
      240_000,
    );
    assert.deepEqual(report.errors, [], `${report.errors.join('\n')}\n--- log ---\n${report.log}`);
  });

  it('draws the sign-in page in the modal, under any surface over the dashboard', () => {
    assert.deepEqual(report.steps.shown, { title: 'Sign in to Acme', card: true });
    assert.equal(report.steps.covered, true);
  });

  it('closes on its own outcome only, with no cancel', () => {
    const { otherFailed, connected } = report.steps;
    assert.equal(otherFailed.open, true, 'another server failing keeps the modal');
    assert.ok(otherFailed.share > 0.6, 'and its page');
    assert.deepEqual(connected.cancels, []);
  });

  it('Cancel, a tab switch and closing the dashboard each close it and tell the agent', () => {
    assert.deepEqual(report.steps.cancelled.cancels, ['beta']);
    assert.deepEqual(report.steps.tabSwitched.cancels, ['beta', 'beta']);
    assert.deepEqual(report.steps.dashboardClosed.cancels, ['beta', 'beta', 'beta']);
  });
});
