// The second screen, monitor changes and the close refusal of the real shell under sway
// (scripts/with-sway, with a nested sway whose outputs can come and go; see the scenario).
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  artifactsDir,
  ensureArtifactsDir,
  repoRoot,
  requireShell,
  shellBin,
  startGroup,
  withSway,
} from './lib/harness.mjs';

describe('second screen and close refusal under headless sway', { timeout: 200_000 }, () => {
  it('places, closes and protects the windows as monitors come and go', async () => {
    requireShell();
    ensureArtifactsDir();
    const env = {
      ...process.env,
      SHELL_BIN: shellBin,
      ARTIFACTS_DIR: artifactsDir,
      TARNI_AGENT_MANAGED: '1',
      // Containers often cannot start WebKit's bubblewrap sandbox; tests only, never the product.
      WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1',
    };
    for (const k of ['DISPLAY', 'WAYLAND_DISPLAY', 'SWAYSOCK']) delete env[k];
    const lib = (name) => join(repoRoot, 'tests/e2e/lib', name);
    const group = startGroup(
      withSway,
      [
        process.execPath,
        join(repoRoot, 'tests/e2e/host_sway_scenario.mjs'),
        lib('webdriver.mjs'),
        lib('sway-shell.mjs'),
        lib('harness.mjs'),
        lib('png.mjs'),
      ],
      { env, name: 'with-sway' },
    );
    let report;
    try {
      const exit = await group.wait(150_000);
      assert.equal(exit.code, 0, group.log());
      report = JSON.parse(group.out.stdout.trim().split('\n').pop());
    } finally {
      await group.stop();
    }
    const { steps } = report;
    assert.deepEqual(report.errors, [], `${report.errors.join('\n')}\n--- log ---\n${report.log}`);

    assert.deepEqual(steps.added.events, [['monitors-changed', 2]]);
    assert.deepEqual(steps.open, { value: null });
    assert.deepEqual(steps.openAgain, { value: null });
    const { first, extra } = steps.twoOutputs;
    assert.deepEqual(
      steps.twoOutputs.views.map((v) => [v.output, v.fullscreen, v.title]),
      [
        [first, 1, 'DevodIZ'],
        [extra, 1, 'DevodIZ'],
      ].sort((a, b) => a[0].localeCompare(b[0])),
      'expected main on the first output and the second window fullscreen on the other, once',
    );

    assert.deepEqual(steps.removed.events, [
      ['monitors-changed', 2],
      ['monitors-changed', 1],
    ]);
    assert.deepEqual(
      steps.removed.views.map((v) => [v.output, v.fullscreen]),
      [[first, 1]],
    );

    assert.deepEqual(steps.reopen, { value: null });
    const { mainId } = steps;
    assert.deepEqual(
      steps.oneOutput.views
        .filter((v) => v.id !== mainId)
        .map((v) => [v.output, v.fullscreen, v.title]),
      [[first, 1, 'DevodIZ']],
    );
    // Both windows got the close; only the second one went, and every page heard the refusal.
    assert.deepEqual(
      steps.killed.views.map((v) => v.id),
      [mainId],
    );
    assert.deepEqual(
      steps.killed.events.filter(([e]) => e === 'session-close-requested'),
      [['session-close-requested', null]],
    );
    assert.equal(steps.killed.mainAnswers, 'main');
    assert.deepEqual(steps.closeWithout, { value: null });
  });
});
