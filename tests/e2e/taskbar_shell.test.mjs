// The taskbar, the power menu's close request and the screenshot tool in the real shell under
// headless sway, with a real foot window and the stand-in agent on `tarni.sock` (screenshots
// taskbar-1280x800.png and power-menu-1920x1080.png).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

describe(
  'taskbar and session surfaces in the real shell under headless sway',
  { timeout: 200_000 },
  () => {
    it('lists and drives foot, asks on close, and runs the screenshot entries', async () => {
      const report = await runSwayScenario(
        'taskbar_sway_scenario.mjs',
        ['webdriver.mjs', 'sway-shell.mjs', 'harness.mjs', 'png.mjs', 'real-desktop.mjs'],
        150_000,
      );
      const { steps } = report;
      assert.deepEqual(
        report.errors,
        [],
        `${report.errors.join('\n')}\n--- log ---\n${report.log}`,
      );
      // The desktop's own window is not listed.
      assert.deepEqual(steps.labels, ['Hello']);
      assert.equal(steps.focusedBefore, 'com.dorvelquist.devodiz');
      assert.equal(steps.focusedAfter, 'demo');
      assert.notEqual(steps.footExit, 'still running after 3 s');
      assert.equal(steps.captureStatus, 'Full screen cancelled or failed.');
      assert.deepEqual(steps.opened, ['/tmp']);
      assert.equal(steps.kill1, 0);
      assert.equal(steps.kill2, 0);
      assert.equal(steps.menuOpen, true);
    });
  },
);
