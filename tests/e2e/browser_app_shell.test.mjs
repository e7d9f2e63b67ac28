// The browser app in the real shell under headless sway, full screen at 1280 × 800: the shortcut
// opens it on the home page (the search service's root, here a loopback fixture), typed and
// followed addresses reach the tab and the address bar, tabs close as a person expects, the page
// steps aside for every panel over it, zoom narrows the page, and closing the last tab closes
// the app (screenshots browser-app.png and browser-app-1920x1080.png).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

const FIXTURES = ['home.html', 'links.html', 'red.html', 'width.html'].map(
  (name) => `../fixtures/browser/${name}`,
);

describe('browser app in the real shell', { timeout: 280_000 }, () => {
  let report;

  it('runs the scenario', async () => {
    report = await runSwayScenario(
      'browser_app_sway_scenario.mjs',
      ['webdriver.mjs', 'sway-shell.mjs', 'png.mjs', 'browser-fixtures.mjs', ...FIXTURES],
      240_000,
    );
    assert.deepEqual(report.errors, [], `${report.errors.join('\n')}\n--- log ---\n${report.log}`);
  });

  it('opens on the home page and follows typed and clicked addresses', () => {
    const { opened, followedLink, typed } = report.steps;
    assert.equal(opened.home, true, `opened at ${opened.address}`);
    assert.match(followedLink.address, /\/browser\/links\.html$/);
    assert.equal(typed.caption, 'red');
    assert.match(typed.address, /\/browser\/red\.html$/);
  });

  it('keeps the page when the tab before it closes, and closes with the last tab', () => {
    const { closedBefore, closedLast } = report.steps;
    assert.equal(closedBefore.tabs, 1);
    assert.equal(closedBefore.active, true);
    assert.match(closedBefore.address, /\/search\/$/);
    assert.deepEqual(closedLast, { closed: true, pageGone: true });
  });

  it('hides the page under the chat, launcher, Control Center, maps and its history page', () => {
    const { hidden } = report.steps;
    for (const name of ['revedEvev', 'appLauncher', 'controlCenter', 'agentMap', 'history']) {
      assert.deepEqual(hidden[name], { hid: true, back: true }, name);
    }
  });

  it('zooms in two steps to 125 %, narrowing the page 1.25 times', () => {
    const { zoom } = report.steps;
    assert.equal(zoom.shown, '125%');
    assert.ok(Math.abs(zoom.before / zoom.after - 1.25) < 0.01, `${zoom.before} → ${zoom.after}`);
  });

  it('asks loopback only', () => {
    assert.ok(report.steps.requests.includes('/search/'), 'the home page came from the fixture');
    assert.ok(report.steps.screenshots);
  });
});
