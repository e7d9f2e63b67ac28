// The main window as a Wayland compositor sees it: the real shell in a private headless sway,
// run as an unprivileged user (scripts/with-sway).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  appId,
  artifactsDir,
  ensureArtifactsDir,
  repoRoot,
  requireShell,
  shellBin,
  startGroup,
  withSway,
} from './lib/harness.mjs';
import { decodePng, pngColours } from './lib/png.mjs';

function views(node, found = []) {
  if ((node.type === 'con' || node.type === 'floating_con') && node.pid) found.push(node);
  for (const child of [...(node.nodes ?? []), ...(node.floating_nodes ?? [])]) views(child, found);
  return found;
}

function pixel(png, x, y) {
  const i = (y * png.width + x) * png.channels;
  return [png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]];
}

describe('main window under headless sway', { timeout: 120_000 }, () => {
  it('is the one fullscreen, borderless DevodIZ window and paints the whole output', async () => {
    requireShell();
    ensureArtifactsDir();
    const env = {
      ...process.env,
      SHELL_BIN: shellBin,
      ARTIFACTS_DIR: artifactsDir,
      TARNI_AGENT_MANAGED: '1',
    };
    // Containers often cannot start WebKit's bubblewrap sandbox; tests only, never the product.
    env.WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS = '1';
    for (const k of ['DISPLAY', 'WAYLAND_DISPLAY', 'SWAYSOCK']) delete env[k];
    const group = startGroup(
      withSway,
      [
        process.execPath,
        join(repoRoot, 'tests/e2e/lib/sway-probe.mjs'),
        join(repoRoot, 'tests/e2e/lib/png.mjs'),
      ],
      {
        env,
        name: 'with-sway',
      },
    );
    let report;
    try {
      const exit = await group.wait(90_000);
      assert.equal(exit.code, 0, group.log());
      report = JSON.parse(group.out.stdout.trim().split('\n').pop());
    } finally {
      await group.stop();
    }
    assert.deepEqual(
      report.errors,
      [],
      `${report.errors.join('\n')}\n--- shell ---\n${report.log}`,
    );

    const all = views(report.tree);
    assert.equal(
      all.length,
      1,
      `expected one view, found ${all.map((v) => `${v.app_id}:${v.name}`).join(', ')}`,
    );
    const [view] = all;
    const output = report.outputs.find((o) => o.name === 'HEADLESS-1');
    assert.equal(view.name, 'DevodIZ');
    assert.equal(view.app_id, appId);
    assert.equal(view.shell, 'xdg_shell');
    assert.equal(view.fullscreen_mode, 1);
    assert.equal(view.border, 'none');
    assert.equal(view.visible, true);
    assert.deepEqual(view.rect, output.rect, 'the window does not cover the output');
    assert.deepEqual(
      report.shellExit,
      { code: 0, signal: null },
      `SIGTERM did not end the shell normally\n${report.log}`,
    );

    // Every edge of the output shows the page, none the bare desktop colour.
    const bare = decodePng(readFileSync(join(artifactsDir, report.bare)));
    const shotBytes = readFileSync(join(artifactsDir, report.shot));
    const shot = decodePng(shotBytes);
    assert.deepEqual([shot.width, shot.height], [output.rect.width, output.rect.height]);
    assert.ok(pngColours(shotBytes, 2) > 1, 'the screenshot is one flat colour');
    const background = pixel(bare, 0, 0);
    const { width: w, height: h } = shot;
    const edges = [
      [0, 0],
      [w - 1, 0],
      [0, h - 1],
      [w - 1, h - 1],
      [w >> 1, 0],
      [w >> 1, h - 1],
      [0, h >> 1],
      [w - 1, h >> 1],
    ];
    for (const [x, y] of edges) {
      assert.notDeepEqual(pixel(shot, x, y), background, `pixel ${x},${y} shows the bare desktop`);
    }
  });
});
