// The input controls in the real shell: a gallery widget of every control, seen in WebKit
// (screenshot renderer-inputs.png), and a WebDriver click on its toggle reaching the stand-in
// over tarni.sock as toggle_changed.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { gallery } from './fixtures/inputs/gallery.mjs';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

describe('input controls in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('inputs-shell');
  });

  after(async () => {
    await desktop?.stop();
  });

  it('draws the gallery of every control', async () => {
    await desktop.session.exec(
      (content) => window.__devodizProbes.showContent(content, 'w-gallery'),
      gallery,
    );
    const controls = await waitFor(
      () =>
        desktop.session.exec(() => {
          const frame = document.querySelector('[data-probe="content"]');
          if (!frame?.querySelector('[data-control="form"]')) return null;
          // The probe frame is a narrow column: the gallery is laid out 1460 px wide and
          // scaled to the window, so every control is on screen.
          frame.style.width = '1460px';
          frame.style.zoom = String(Math.min(1, (window.innerWidth - 24) / 1460));
          return [...frame.querySelectorAll('[data-control]')].length;
        }),
      { what: 'the gallery' },
    );
    assert.ok(controls >= 33, `${controls} controls drawn`);
    await desktop.screenshot('renderer-inputs.png');
  });

  it('sends toggle_changed over the socket when WebDriver clicks the toggle', async () => {
    // A control of its own, unscaled: the driver hit-tests the page without the gallery's zoom.
    await desktop.session.exec(() => {
      document.querySelector('[data-probe="content"]').style.display = 'none';
      window.__devodizProbes.showContent(
        { components: [{ type: 'switch', id: 'shell-toggle', label: 'Bluetooth' }] },
        'w-toggle',
      );
    });
    await waitFor(
      () =>
        desktop.session.exec(
          () =>
            document.querySelectorAll('[data-probe="content"] [data-control="toggle"]').length ===
            2,
        ),
      { what: 'the toggle widget' },
    );
    const toggle = await desktop.session.find(
      '[data-probe="content"]:nth-of-type(2) [data-control="toggle"]',
    );
    await desktop.session.click(toggle);
    const body = await waitFor(
      async () => {
        const sent = await desktop.agent.requestsTo('/api/action');
        return sent.map((r) => JSON.parse(r.body)).find((b) => b.action === 'toggle_changed');
      },
      { what: 'toggle_changed at the stand-in' },
    );
    assert.deepEqual(body, {
      command: 'toggle_changed',
      widget_id: 'w-toggle',
      action: 'toggle_changed',
      id: 'shell-toggle',
      value: true,
    });
    assert.equal(
      await desktop.session.exec(() =>
        document
          .querySelector('[data-probe="content"]:nth-of-type(2) [data-control="toggle"]')
          .getAttribute('aria-checked'),
      ),
      'true',
    );
  });
});
