// The renderer core in the real shell: the probe content of the Chromium suite, seen in WebKit.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

describe('renderer core in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('renderer-shell');
  });

  after(async () => {
    await desktop?.stop();
  });

  it('draws the placeholder and the 120 × 40 skeleton of the probe content', async () => {
    await desktop.session.exec(() =>
      window.__devodizProbes.showContent(
        {
          components: [
            { type: 'my_widget' },
            { type: 'chart', status: 'processing', width: 120, height: 40 },
            {},
          ],
        },
        'w-probe',
      ),
    );
    const drawn = await waitFor(
      () =>
        desktop.session.exec(() => {
          const content = document.querySelector('[data-testid="widget-frame"]');
          const block = content?.querySelector('[data-testid="skeleton"]');
          if (!block) return null;
          return {
            placeholder: content.querySelector('[data-testid="pending-widget"]')?.textContent,
            // Layout size: the widget layer is scaled to the window.
            size: [block.offsetWidth, block.offsetHeight],
          };
        }),
      { what: 'the probe content' },
    );
    assert.deepEqual(drawn, {
      placeholder: 'my_widgetsmart widget — pending port',
      size: [120, 40],
    });
    await desktop.screenshot('renderer-core.png');
  });
});
