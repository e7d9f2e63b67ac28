// The desktop chat bar in the real shell under headless sway, with the stand-in agent on
// `tarni.sock`: a Linux user agent, the bar collapsed and expanded (screenshots chat-bar.png and
// chat-bar-expanded.png), a typed question reaching the stand-in and coming back as a widget,
// and the compositor's close of the main window opening the power menu.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

describe('desktop chat bar in the real shell under headless sway', { timeout: 200_000 }, () => {
  it('draws the bar, sends a typed question and answers the close request', async () => {
    const report = await runSwayScenario(
      'chatbar_sway_scenario.mjs',
      ['webdriver.mjs', 'sway-shell.mjs', 'harness.mjs', 'png.mjs', 'real-desktop.mjs'],
      150_000,
    );
    const { steps } = report;
    assert.deepEqual(report.errors, [], `${report.errors.join('\n')}\n--- log ---\n${report.log}`);
    assert.match(steps.userAgent.toLowerCase(), /linux/);
    assert.equal(steps.collapsed.expanded, 'false');
    assert.ok(steps.collapsed.elements.includes('controlCenter'), 'Linux shows the Control Center');
    assert.ok(steps.collapsed.elements.includes('brand'));
    assert.equal(steps.expanded.expanded, 'true');
    assert.deepEqual(steps.expanded.elements, ['input', 'mic', 'speaker', 'send', 'askTarni']);
    assert.deepEqual(steps.question, ['weather in Oslo']);
    assert.deepEqual(steps.answer, ['weather in Oslo', 'Sunny in Oslo']);
    assert.equal(steps.killStatus, 0);
    assert.equal(steps.powerMenu, true);
  });
});
