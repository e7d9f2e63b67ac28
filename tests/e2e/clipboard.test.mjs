// The clipboard plugin on a real Wayland clipboard: the shell under a private headless sway,
// checked with wl-copy and wl-paste (package wl-clipboard); wtype gives the shell a key press.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

const haveWlClipboard =
  spawnSync('sh', ['-c', 'command -v wl-copy && command -v wl-paste && command -v wtype'])
    .status === 0;

describe('clipboard under headless sway', { timeout: 150_000 }, () => {
  it(
    'hands text both ways between the shell and other Wayland clients',
    {
      skip: !haveWlClipboard && 'wl-clipboard or wtype is not installed',
    },
    async () => {
      const report = await runSwayScenario('clipboard_sway_scenario.mjs', [
        'webdriver.mjs',
        'sway-shell.mjs',
        'harness.mjs',
        'png.mjs',
      ]);
      const { steps } = report;
      assert.deepEqual(
        report.errors,
        [],
        `${report.errors.join('\n')}\n${JSON.stringify(steps)}\n--- log ---\n${report.log}`,
      );
      assert.equal(steps.keyStatus, 0);
      assert.deepEqual(steps.write, { value: null });
      assert.equal(steps.pasted, 'from the shell ✓');
      assert.equal(steps.copyStatus, 0);
      assert.deepEqual(steps.read, { value: 'from wl-copy ✓' });
      assert.deepEqual(steps.empty, { value: '' });
      assert.deepEqual(steps.image, {
        error: 'Command plugin:clipboard-manager|read_image not allowed by ACL',
      });
    },
  );
});
