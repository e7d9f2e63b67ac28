// The real-shell harness shows the desktop as a session does: the window full screen at the size
// a suite names (1280 x 800 by default, 1920 x 1080 where a layout is checked), and a screenshot
// of that size, not the manifest's 1000 x 800 window.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { decodePng } from './lib/png.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

describe('the real shell at a session size', { timeout: 180_000 }, () => {
  for (const [screen, width, height] of [
    [undefined, 1280, 800],
    ['1920x1080', 1920, 1080],
  ]) {
    it(`fills a ${width} x ${height} screen, and so does its screenshot`, async () => {
      const desktop = await startRealDesktop(`session-${width}`, screen ? { screen } : {});
      try {
        const shown = await desktop.session.exec(() => {
          const box = document.querySelector('[data-testid="desktop"]').getBoundingClientRect();
          return [screenX, screenY, innerWidth, innerHeight, box.width, box.height];
        });
        assert.deepEqual(shown, [0, 0, width, height, width, height]);
        const png = decodePng(await desktop.screenshot(`session-${width}x${height}.png`));
        assert.deepEqual([png.width, png.height], [width, height]);
      } finally {
        await desktop.stop();
      }
    });
  }
});
