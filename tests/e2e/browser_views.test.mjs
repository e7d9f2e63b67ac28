// The in-app browser in the real shell under headless sway (scripts/with-sway): placement seen
// by grim at scale 1 and 2, navigation events, page reads and actions on fixture pages served
// from 127.0.0.1, and a hostile page that tries to reach the application.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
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

const fixtureDir = join(repoRoot, 'tests/e2e/fixtures/browser');

describe('browser web views under headless sway', { timeout: 300_000 }, () => {
  let report;

  it('runs the scenario', async () => {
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
    const fixtures = readdirSync(fixtureDir).map((f) => join(fixtureDir, f));
    const group = startGroup(
      withSway,
      [
        process.execPath,
        join(repoRoot, 'tests/e2e/browser_scenario.mjs'),
        lib('webdriver.mjs'),
        lib('png.mjs'),
        lib('sway-shell.mjs'),
        ...fixtures,
      ],
      { env, name: 'with-sway' },
    );
    try {
      const exit = await group.wait(240_000);
      assert.equal(exit.code, 0, group.log());
      report = JSON.parse(group.out.stdout.trim().split('\n').pop());
    } finally {
      await group.stop();
    }
    assert.deepEqual(report.errors, [], `${report.errors.join('\n')}\n--- log ---\n${report.log}`);
  });

  it('refuses bad labels, closed views and non-web addresses', () => {
    const r = report.steps.refusals;
    assert.equal(r.capital.error, 'invalid browser label');
    assert.equal(r.short.error, 'invalid browser label');
    assert.equal(r.closeUnknown.value, null);
    assert.equal(r.readUnknown.error, 'browser not open');
    assert.equal(r.zoomUnknown.error, 'browser not open');
    assert.match(r.script.error, /^bad url: .*javascript/);
    assert.match(r.appPage.error, /^bad url: .*devodiz/);
    assert.match(report.steps.navigateBad.error, /^bad url: /);
    assert.equal(report.steps.readClosed.error, 'browser not open');
  });

  it('shows the page exactly at its rectangle at scale 1 and 2, and hides it on close', () => {
    const { steps, browserLog } = report;
    assert.match(steps.create.value, /^http:\/\/127\.0\.0\.1:\d+\/red\.html$/);
    const one = steps.redScale1;
    assert.deepEqual(
      [one.x, one.y, one.width, one.height],
      [100, 50, 300, 200],
      JSON.stringify(one),
    );
    assert.ok(one.pure, 'the page is pure red up to its edges at scale 1');
    // The output keeps its mode at scale 2, so grim's device pixels are the same image size and
    // the same logical rectangle covers twice the numbers: the layer's margins and size stay
    // logical pixels (GTK scales them itself) and must not be multiplied by the scale factor.
    const two = steps.redScale2;
    assert.deepEqual(two.image, one.image, 'grim gives the output in device pixels');
    assert.deepEqual(
      [two.x, two.y, two.width, two.height],
      [200, 100, 600, 400],
      JSON.stringify(two),
    );
    assert.equal(steps.afterClose.x, null, 'red is still on screen after close');
    assert.ok(
      steps.layerHiddenAfterMs < 1_000,
      `layer hidden ${steps.layerHiddenAfterMs} ms after close`,
    );
    const placed = browserLog.filter((l) => l.startsWith('[browser] placed tarni-browser-red'));
    assert.match(
      placed[0],
      /^\[browser\] placed tarni-browser-red at=\(100,50\) size=300x200 scale=1 reparented=true$/,
    );
    assert.ok(
      placed.some((l) => / at=\(100,50\) size=300x200 scale=1 reparented=false$/.test(l)),
      placed.join('\n'),
    );
    assert.ok(
      placed.some((l) => / at=\(200,100\) size=600x400 scale=2 reparented=false$/.test(l)),
      placed.join('\n'),
    );
    assert.ok(
      browserLog.some((l) =>
        /^\[browser\] probe tarni-browser-red: parent=GtkFixed alloc=\(\d+,\d+ 300x200\) wanted=\(100,50 300x200\) visible=true$/.test(
          l,
        ),
      ),
      browserLog.join('\n'),
    );
    assert.equal(steps.bounds.value, null);
    assert.equal(steps.zoom.value, null);
  });

  it('keeps a hidden view hidden when it is placed again', () => {
    const { hide, hidden, boundsHidden, hiddenAfterBounds, shownAgain } = report.steps;
    assert.deepEqual([hide.value, boundsHidden.value], [null, null]);
    assert.equal(hidden.x, null, 'browser_show(false) left the page on screen');
    assert.equal(hiddenAfterBounds.x, null, 'browser_bounds showed the hidden view again');
    assert.deepEqual(
      [shownAgain.x, shownAgain.y, shownAgain.width, shownAgain.height],
      [150, 80, 300, 200],
      JSON.stringify(shownAgain),
    );
  });

  it('emits one navigation event for a re-create and none for the page’s own links', () => {
    const { steps } = report;
    const url = steps.recreate.value;
    assert.match(url, /\/links\.html$/);
    assert.deepEqual(steps.navigatedEvents, [
      ['browser://navigated', { label: 'tarni-browser-red', url }],
    ]);
  });

  it('reads the page within its limits, keys sorted, passwords never', () => {
    const { buttons, text, navigate } = report.steps;
    assert.ok(buttons.raw.startsWith('{"elements":'), buttons.raw.slice(0, 40));
    assert.deepEqual(
      buttons.ids,
      Array.from({ length: 120 }, (_, i) => `m${i}`),
    );
    assert.equal(buttons.labels[0], 'two high', 'a 2 px high element counts');
    assert.ok(!buttons.labels.includes('one high'), 'a 1 px high element does not');
    assert.ok(buttons.labels.includes('typed-name'));
    assert.ok(!buttons.raw.includes('hunter2-secret'), 'a password value was read');
    assert.ok(buttons.ms >= 150, `answered after ${buttons.ms} ms`);
    assert.match(
      navigate.value,
      /^http:\/\/127\.0\.0\.1:\d+\/text\.html$/,
      'the address was not trimmed',
    );
    assert.equal(text.length, 8000);
    assert.equal(text.head, 'alpha\n\nomega'.concat('x'.repeat(28)));
  });

  it('carries out the actions the page logs', () => {
    const { actions, back, forward } = report.steps;
    const log = actions.log;
    const has = (line) => assert.ok(log.includes(line), `missing "${line}" in\n${log.join('\n')}`);
    has('submit q=hello');
    has('input solo=world');
    has('keydown Enter Enter 13 13');
    has('keypress Enter Enter 13 13');
    has('keyup Enter Enter 13 13');
    has('change colour=g');
    assert.equal(
      log.filter((l) => l.startsWith('change colour=')).length,
      1,
      'no match changed something',
    );
    const selections = log.filter((l) => l.startsWith('selection '));
    assert.deepEqual(selections, [
      'selection needle@p1',
      'selection needle@p2',
      'selection needle@p1',
      'selection cleared',
    ]);
    assert.ok(Math.abs(actions.scroll.y - 480) <= 2, `scrolled to ${actions.scroll.y}`);
    assert.equal(actions.media.present, true);
    assert.equal(actions.media.paused, false, JSON.stringify(actions.media));
    assert.match(back, /\/text\.html$/);
    assert.match(forward, /\/actions\.html$/);
  });

  it('gives up on a page that never answers after about 6 s', () => {
    const { busyRead } = report.steps;
    assert.equal(busyRead.error, 'read timed out (page may still be loading)');
    assert.ok(busyRead.ms > 5_800 && busyRead.ms < 7_500, `gave up after ${busyRead.ms} ms`);
  });

  it('lets a hostile page change nothing and reach nothing of the application', () => {
    const h = report.steps.hostile;
    const log = h.log;
    const has = (line) => assert.ok(log.includes(line), `missing "${line}" in\n${log.join('\n')}`);
    assert.ok(h.raw.startsWith('{"elements":'), h.raw.slice(0, 80));
    assert.ok(!h.raw.includes('forged'), 'a forged value reached the reply');
    assert.ok(h.elements.includes('go'), h.elements.join(','));
    has('no handler tarniBrowser');
    has('no handler devodiz');
    has('bridge undefined');
    for (const name of ['tarni://browser', 'state_event', 'voice-final']) has(`no emit ${name}`);
    has('blocked devodiz://localhost/index.html');
    has('blocked asset://localhost/etc/hostname');
    has('frame {"bridge":"undefined","tarni":"undefined","handler":false,"devodiz":false}');
    // Following a link to the application's scheme shows, at most, the engine's error page.
    assert.notEqual(h.afterLink.title, 'DevodIZ', JSON.stringify(h.afterLink));
    assert.match(h.navigateApp.error, /^bad url: /);
    assert.match(h.navigateAsset.error, /^bad url: /);
    assert.deepEqual(h.seen, [], 'the application heard the page');
  });
});
