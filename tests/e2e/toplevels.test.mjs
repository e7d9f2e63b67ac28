// The windows of other applications as the page receives them: the real shell under a private
// headless sway with a real foot window (scripts/with-sway).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

describe('other windows under headless sway', { timeout: 150_000 }, () => {
  it('reach the page as events and answers of the same form, and close', async () => {
    const report = await runSwayScenario('toplevels_sway_scenario.mjs', [
      'webdriver.mjs',
      'sway-shell.mjs',
      'harness.mjs',
      'png.mjs',
    ]);
    const { steps } = report;
    assert.deepEqual(report.errors, [], `${report.errors.join('\n')}\n--- log ---\n${report.log}`);

    // Every field the interface reads, under its name and with its type.
    const { event } = steps;
    assert.deepEqual(Object.keys(event).sort(), [
      'activated',
      'app_id',
      'id',
      'minimized',
      'title',
    ]);
    assert.ok(Number.isInteger(event.id) && event.id > 0, JSON.stringify(event));
    assert.equal(event.title, 'Hello');
    assert.equal(event.app_id, 'demo');
    assert.equal(event.minimized, false);
    assert.equal(typeof event.activated, 'boolean');

    // The list command answers the same window in the same form.
    const listed = steps.listed.value?.find((w) => w.id === event.id);
    assert.ok(listed, JSON.stringify(steps.listed));
    assert.deepEqual(Object.keys(listed).sort(), Object.keys(event).sort());
    assert.deepEqual({ ...listed, activated: undefined }, { ...event, activated: undefined });

    assert.deepEqual(steps.close, { value: null });
    assert.notEqual(steps.footExit, 'still running');
    assert.ok(Array.isArray(steps.after));
  });
});
