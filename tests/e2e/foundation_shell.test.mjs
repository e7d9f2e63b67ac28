// The interface's foundation in the real shell: everything the desktop loads at start comes from
// the application's own scheme, and the bundled fonts are ready.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { sleep } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

describe('interface foundation in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('foundation-shell');
  });

  after(async () => {
    await desktop?.stop();
  });

  it('loads every start-up resource from the app scheme and has Nunito and Nunito Sans', async () => {
    await sleep(1_000);
    const page = await desktop.session.exec(async () => {
      await document.fonts.ready;
      // Fonts load on use; ask for the faces the desktop names so `check` reflects the files.
      await Promise.all(
        ['16px Nunito', '16px "Nunito Sans"', 'bold 16px "Nunito Sans"'].map((f) =>
          document.fonts.load(f),
        ),
      );
      return {
        page: location.protocol,
        // The engine may leave custom-scheme loads out of resource timing, so the page's own
        // references (scripts, styles, font files) are listed as well.
        resources: [
          ...performance.getEntriesByType('resource').map((r) => r.name),
          ...[...document.querySelectorAll('script[src], link[href], img[src]')].map(
            (el) => el.src || el.href,
          ),
          ...[...document.styleSheets].flatMap((sheet) =>
            [...sheet.cssRules]
              .filter((rule) => rule instanceof CSSFontFaceRule)
              .flatMap((rule) =>
                [...rule.style.getPropertyValue('src').matchAll(/url\("?([^")]+)"?\)/g)].map(
                  (m) => new URL(m[1], sheet.href ?? location.href).href,
                ),
              ),
          ),
        ],
        nunito: document.fonts.check('16px Nunito'),
        nunitoSans: document.fonts.check('16px "Nunito Sans"'),
        // `check` also holds for a family with no face at all, so the faces must be there, loaded.
        loaded: [...document.fonts]
          .filter((face) => face.status === 'loaded')
          .map((face) => face.family.replace(/["']/g, '')),
      };
    });
    const scheme = page.page;
    assert.notEqual(scheme, 'http:');
    assert.ok(page.resources.length > 2, `the page's scripts, styles and fonts: ${page.resources}`);
    for (const url of page.resources) {
      assert.equal(new URL(url).protocol, scheme, url);
    }
    assert.equal(page.nunito, true);
    assert.equal(page.nunitoSans, true);
    assert.ok(page.loaded.includes('Nunito'), `loaded faces: ${page.loaded}`);
    assert.ok(page.loaded.includes('Nunito Sans'), `loaded faces: ${page.loaded}`);
    await desktop.screenshot('foundation-desktop.png');
  });
});
