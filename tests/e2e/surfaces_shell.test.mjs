// The desktop's surfaces in the real shell: UI_COMMAND toggles from the stand-in on its socket
// open the terminal's holder shown and close it; a tapped weather card opens its detail holder
// over the slid-out widgets (the screenshot surfaces-detail.png); Ctrl+2 typed through
// WebDriver switches the workspace.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { sleep, waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const CONTROL = '\uE009';

describe('desktop surfaces in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('surfaces-shell');
    await waitFor(async () => (await desktop.agent.state()).event_streams === 1, {
      what: "the shell's event stream",
    });
  });

  after(async () => {
    await desktop?.stop();
  });

  const exec = (fn, ...args) => desktop.session.exec(fn, ...args);

  it('toggles the terminal by command: open and shown, then closed', async () => {
    const terminal = () =>
      exec(() => document.querySelector('[data-surface="terminal"]')?.dataset.shown ?? null);
    await desktop.agent.emit('UI_COMMAND', { surface: 'terminal', action: 'toggle' });
    await waitFor(async () => (await terminal()) === 'true', { what: 'the terminal shown' });
    await desktop.agent.emit('UI_COMMAND', { surface: 'terminal', action: 'toggle' });
    await waitFor(async () => (await terminal()) === null, { what: 'the terminal closed' });
  });

  it('opens a detail holder over the slid-out widgets, then Ctrl+2 switches workspace', async () => {
    await desktop.agent.emit('SPAWN_UI', {
      components: [
        { type: 'weather', city: 'Oslo' },
        { type: 'text', content: 'An answer' },
        { type: 'text', content: 'Another answer' },
      ],
    });
    await waitFor(
      () => exec(() => document.querySelectorAll('[data-testid="widget-frame"]').length === 3),
      { what: 'three frames' },
    );
    await sleep(1_000);
    const weather = await desktop.session.find(
      '[data-testid="widget-frame"] [data-testid="frame-content"]',
    );
    await desktop.session.click(weather);
    const state = () =>
      exec(() => ({
        view: document.querySelector('[data-detail-view]')?.dataset.detailView ?? null,
        blur: document.querySelector('[data-testid="blur-layer"]') !== null,
        opacity: [...document.querySelectorAll('[data-testid="widget-frame"]')]
          .map((f) => f.style.opacity)
          .join(),
      }));
    await waitFor(async () => (await state()).view === 'WeatherDetail', { what: 'the detail' });
    assert.deepEqual(await state(), { view: 'WeatherDetail', blur: true, opacity: '1,0,0' });
    await sleep(800);
    await desktop.screenshot('surfaces-detail.png');
    await desktop.session.click(await desktop.session.find('[data-detail-view] button'));
    await waitFor(async () => (await state()).opacity === '1,1,1', { what: 'the widgets back' });

    await desktop.session.perform([
      {
        type: 'key',
        id: 'keyboard',
        actions: [
          { type: 'keyDown', value: CONTROL },
          { type: 'keyDown', value: '2' },
          { type: 'keyUp', value: '2' },
          { type: 'keyUp', value: CONTROL },
        ],
      },
    ]);
    await waitFor(
      async () =>
        (await exec(() => document.querySelector('[data-testid="desktop"]').dataset.workspace)) ===
        '1',
      { what: 'workspace 2' },
    );
    assert.equal(
      await exec(() => document.querySelectorAll('[data-testid="widget-frame"]').length),
      0,
    );
  });
});
