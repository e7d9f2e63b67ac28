// The display prompt in the real shell under headless sway with a second output: "Extend to the
// right (recommended)" opens the second-screen window beside the main one in sway's tree, and
// the output's removal from the stand-in's LIST_OUTPUTS closes it (screenshot display-prompt.png).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

describe('the display prompt in the real shell', { timeout: 200_000 }, () => {
  it('opens the second screen on the new output and closes it when the output leaves', async () => {
    const report = await runSwayScenario(
      'display_sway_scenario.mjs',
      ['webdriver.mjs', 'sway-shell.mjs'],
      150_000,
    );
    const { steps } = report;
    assert.deepEqual(
      report.errors,
      [],
      `${report.errors.join('\n')}\n--- requests ---\n${report.requests}\n--- log ---\n${report.log}`,
    );
    assert.match(steps.question, new RegExp(`${steps.second} — how do you want to use it\\?`));
    assert.equal(steps.twoWindows.length, 2, JSON.stringify(steps.twoWindows));
    assert.match(steps.notice, new RegExp(`${steps.second}: extended right`));
    assert.equal(steps.afterRemoval.length, 1, JSON.stringify(steps.afterRemoval));
  });
});
