// The application launcher and the clipboard history in the real shell under headless sway: a
// fixture entry in the home's hidden applications folder is listed, foot's tile shows its icon
// and starts foot, and a history entry copied back reaches the compositor's clipboard
// (screenshots launcher.png and clipboard-history.png).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

const haveTools =
  spawnSync('sh', ['-c', 'command -v foot && command -v wl-paste && command -v wtype']).status ===
  0;

describe('launcher and clipboard history in the real shell', { timeout: 200_000 }, () => {
  it(
    'lists the home entry, starts foot from its tile and copies back to the compositor',
    { skip: !haveTools && 'foot, wl-clipboard or wtype is not installed' },
    async () => {
      const report = await runSwayScenario(
        'launcher_sway_scenario.mjs',
        ['webdriver.mjs', 'sway-shell.mjs', 'harness.mjs', 'png.mjs', 'real-desktop.mjs'],
        150_000,
      );
      const { steps } = report;
      assert.deepEqual(
        report.errors,
        [],
        `${report.errors.join('\n')}\n--- log ---\n${report.log}`,
      );
      assert.deepEqual(steps.firstFive, [
        'Simulation Studio',
        'Code Studio',
        'Browser',
        'Screenshot Tool',
        'Clipboard History',
      ]);
      assert.deepEqual(steps.fixture, { name: 'Fixture Probe Viewer', icon: false });
      assert.equal(steps.footIcon, true, "foot's tile shows its hicolor icon");
      assert.equal(steps.footBefore, 0, 'no foot of this session ran before the click');
      assert.equal(steps.footStarted, true);
      assert.equal(steps.launcherClosed, true);
      assert.equal(steps.launcherClosedByInternal, true);
      assert.equal(steps.keyStatus, 0);
      assert.equal(steps.pasted, 'launcher copy-back ✓');
    },
  );
});
