// The assistant's browsing loop in the real shell under headless sway, full screen at
// 1280 × 800: scripted tasks through the stand-in fill a fixture form and answer, ask first,
// stop when their tab closes or the user stops them, and start from the agent's UI_COMMAND
// (screenshot browser-task.png of the panel mid-task).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

const FIXTURES = ['home.html', 'actions.html'].map((name) => `../fixtures/browser/${name}`);

describe('browsing tasks in the real shell', { timeout: 280_000 }, () => {
  let report;

  it('runs the scenario', async () => {
    report = await runSwayScenario(
      'browser_task_sway_scenario.mjs',
      ['webdriver.mjs', 'sway-shell.mjs', 'browser-fixtures.mjs', ...FIXTURES],
      240_000,
    );
    assert.deepEqual(report.errors, [], `${report.errors.join('\n')}\n--- log ---\n${report.log}`);
  });

  it('navigates, fills the form with submit and ends with the answer and one end', () => {
    const { filled } = report.steps;
    assert.equal(filled.steps, 3);
    assert.equal(filled.lastHasHello, true, 'the last observation holds the submitted text');
    assert.deepEqual(filled.ends, [{ session_id: 'fill-1' }]);
  });

  it('asks first and starts again with the clarifications', () => {
    const { asked } = report.steps;
    assert.deepEqual(asked.starts, ['weather', 'weather\n\nCLARIFICATIONS:\nOslo']);
  });

  it('stops when its tab closes, ending the session, and when the user stops it', () => {
    const { tabClosed, stopped } = report.steps;
    assert.equal(tabClosed.tabs, 1);
    assert.deepEqual(tabClosed.ended, { session_id: 'closed-1' });
    assert.equal(stopped, true);
  });

  it("starts the task of the agent's UI_COMMAND", () => {
    assert.deepEqual(report.steps.commanded.first, { task: 'from the agent' });
  });
});
