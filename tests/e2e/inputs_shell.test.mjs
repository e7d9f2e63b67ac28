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
    const galleryId = await desktop.session.exec(
      (content) => window.__devodizProbes.showContent(content),
      gallery,
    );
    const controls = await waitFor(
      () =>
        desktop.session.exec((id) => {
          const frame = document.querySelector(`[data-widget-id="${id}"]`);
          if (!frame?.querySelector('[data-control="form"]')) return null;
          // A widget frame is a column or two of the grid: the gallery is laid out 1460 px
          // wide at the layer's top left and zoomed to the layer's own width (a layout box,
          // in logical px), which the layer's scale fits to the window, so every control is
          // on screen.
          const layer = document.querySelector('[data-testid="widget-layer"]');
          const panel = frame.querySelector('[data-testid="frame-panel"]');
          Object.assign(frame.style, { left: '12px', top: '12px' });
          Object.assign(panel.style, { width: '1460px', maxWidth: 'none', maxHeight: 'none' });
          frame.style.zoom = String(Math.min(1, (layer.offsetWidth - 24) / 1460));
          return [...frame.querySelectorAll('[data-control]')].length;
        }, galleryId),
      { what: 'the gallery' },
    );
    assert.ok(controls >= 33, `${controls} controls drawn`);
    // The frame slides in when spawned: the picture waits until it has come to rest.
    await desktop.session.exec(async (id) => {
      const entering = document.querySelector(`[data-widget-id="${id}"]`).firstElementChild;
      await Promise.all(entering.getAnimations().map((a) => a.finished));
    }, galleryId);
    await desktop.screenshot('renderer-inputs.png');
  });

  it('sends toggle_changed over the socket when WebDriver clicks the toggle', async () => {
    // A control of its own, unzoomed, in a frame the gallery no longer covers: the driver
    // clicks the toggle's box as the page lays it out.
    const toggleId = await desktop.session.exec(() => {
      for (const frame of document.querySelectorAll('[data-testid="widget-frame"]')) {
        frame.style.display = 'none';
      }
      return window.__devodizProbes.showContent({
        components: [{ type: 'switch', id: 'shell-toggle', label: 'Bluetooth' }],
      });
    });
    const selector = `[data-widget-id="${toggleId}"] [data-control="toggle"]`;
    await waitFor(() => desktop.session.exec((s) => document.querySelector(s) !== null, selector), {
      what: 'the toggle widget',
    });
    // Its frame slides in as well, slowly on a loaded machine: a click at the toggle's box while
    // it moves lands where the toggle was.
    await desktop.session.exec(async (id) => {
      const frame = document.querySelector(`[data-widget-id="${id}"]`);
      await Promise.all(frame.getAnimations({ subtree: true }).map((a) => a.finished));
    }, toggleId);
    const toggle = await desktop.session.find(selector);
    await desktop.session.click(toggle);
    const body = await waitFor(
      async () => {
        const sent = await desktop.agent.requestsTo('/api/action');
        return sent.map((r) => JSON.parse(r.body)).find((b) => b.action === 'toggle_changed');
      },
      // The action crosses the page, the shell's forward and the stand-in: a loaded machine
      // takes seconds.
      { timeout: 30_000, what: 'toggle_changed at the stand-in' },
    );
    // The probe spawns a real widget, whose id the desktop chooses.
    assert.deepEqual(body, {
      command: 'toggle_changed',
      widget_id: toggleId,
      action: 'toggle_changed',
      id: 'shell-toggle',
      value: true,
    });
    assert.equal(
      await desktop.session.exec(
        (s) => document.querySelector(s).getAttribute('aria-checked'),
        selector,
      ),
      'true',
    );
  });
});
