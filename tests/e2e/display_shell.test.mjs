// Display components in the real shell (WebKitGTK): a local PDF by its asset address is drawn
// by the engine's viewer inside its frame, and a frame of the desktop's own page is refused.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { galleryWidgets } from './fixtures/display/gallery.mjs';
import { tinyPdf } from './fixtures/display/tiny-pdf.mjs';
import { waitFor } from './lib/harness.mjs';
import { decodePng } from './lib/png.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

/** The share of pixels inside `box` (CSS px, device ratio 1) that are strongly red. */
function redShare(png, box) {
  const { width, channels, pixels } = decodePng(png);
  let red = 0;
  let all = 0;
  for (let y = Math.ceil(box.y); y < Math.floor(box.y + box.height); y += 1) {
    for (let x = Math.ceil(box.x); x < Math.floor(box.x + box.width); x += 1) {
      const i = (y * width + x) * channels;
      all += 1;
      if (pixels[i] > 200 && pixels[i + 1] < 60 && pixels[i + 2] < 60) red += 1;
    }
  }
  return all === 0 ? 0 : red / all;
}

describe('display components in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('display-shell');
  });

  after(async () => {
    await desktop?.stop();
  });

  it('shows a local PDF in its frame and refuses a frame of the desktop page', async () => {
    const pdfPath = join(desktop.home.home, 'report.pdf');
    writeFileSync(pdfPath, tinyPdf());
    const pdfUrl = `asset://localhost/${encodeURIComponent(pdfPath)}`;
    const [first, , charts] = galleryWidgets({ pageUrl: '', ownOriginUrl: '' });
    const documents = {
      components: [
        { type: 'iframe', url: pdfUrl, pdf: true, height: 320, title: 'report' },
        { type: 'iframe', url: 'devodiz://localhost/index.html', height: 60 },
      ],
    };
    await desktop.session.exec(
      (list) => list.forEach((content) => window.__devodizProbes.showContent(content)),
      [first, charts, documents],
    );
    const boxes = await waitFor(
      () =>
        desktop.session.exec(() => {
          const frames = [...document.querySelectorAll('[data-testid="embedded-frame"]')];
          // A PDF frame first checks its bytes, then frames them.
          if (frames.length !== 2 || frames.some((box) => box.dataset.pdf === 'loading'))
            return null;
          return frames.map((box) => {
            const frame = box.querySelector('iframe');
            const { x, y, width, height } = box.getBoundingClientRect();
            return { frame: frame?.getAttribute('title') ?? null, box: { x, y, width, height } };
          });
        }),
      { what: 'the document frames' },
    );
    assert.deepEqual(
      boxes.map((b) => b.frame),
      ['report', null],
    );
    // The viewer draws the page's red square once the document has loaded.
    let share = 0;
    await waitFor(
      async () => {
        share = redShare(await desktop.screenshot('renderer-display.png'), boxes[0].box);
        return share > 0.02;
      },
      { timeout: 30_000, interval: 1_000, what: 'the PDF drawn in its frame' },
    ).catch((error) => {
      throw new Error(`${error.message} (red share ${share})`);
    });
  });
});
