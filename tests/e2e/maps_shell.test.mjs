// The maps app in the real shell: MAP_INTENT events through the stand-in's event stream, the
// outside services answered by the loopback service stub. "show" opens the map at its start
// view; intents sent before the map has loaded run after it, in order; failed lookups and
// routes say so in the title bar; closing takes the app's line out of the UI context.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { decodePng } from './lib/png.mjs';
import { appId, waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const START_LINE = 'Maps app is open — center 40.748,-73.986, zoom 11.0';

// How many pixels of a screenshot have exactly the colour `rgb`.
function pixelsOf(png, rgb) {
  const { width, height, channels, pixels } = decodePng(png);
  let count = 0;
  for (let i = 0; i < width * height * channels; i += channels) {
    if (((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]) === rgb) count += 1;
  }
  return count;
}
// The offline fixture's water.
const WATER = 0xa9cde8;

describe('maps app in the real shell', { timeout: 240_000 }, () => {
  let desktop;
  let session;
  let agent;
  let services;

  before(async () => {
    desktop = await startRealDesktop('maps-shell');
    ({ session, agent, services } = desktop);
  });

  after(async () => {
    await desktop?.stop();
  });

  // The maps app's own line of the UI context, or null.
  const context = async () =>
    ((await session.exec(() => window.__devodizProbes.uiContext())) ?? '')
      .split(' | ')
      .find((line) => line.startsWith('Maps app is open')) ?? null;
  const status = () =>
    session.exec(() => document.querySelector('[data-testid="map-status"]')?.textContent ?? '');
  const contextIs = (want, timeout = 5_000) =>
    waitFor(async () => (await context()) === want, { timeout, what: `the context ${want}` }).catch(
      async (e) => {
        throw new Error(`${e.message}; now ${await context()}`);
      },
    );
  const statusIs = (want, timeout = 5_000) =>
    waitFor(async () => (await status()) === want, { timeout, what: `the status ${want}` }).catch(
      async (e) => {
        throw new Error(`${e.message}; now ${await status()}`);
      },
    );
  const intent = (payload) => agent.emit('MAP_INTENT', payload);
  const routerRequests = () => services.requests.filter((r) => r.url.startsWith('/router/'));

  it('opens on "show" at the start view, then runs the intents sent while it loaded', async () => {
    await intent({ action: 'show' });
    // Sent at once, while the maps code still loads: both run after the map has loaded.
    await intent({ action: 'zoom', steps: -2 });
    await intent({ action: 'search', address: 'Atlantis' });
    await waitFor(
      () => session.exec(() => document.querySelector('[data-testid="agent-map"]') !== null),
      { timeout: 20_000, what: 'the maps window' },
    );
    // The queued intents run once the map's first style has loaded: in software WebGL on a
    // loaded machine, seconds after the window shows.
    await statusIs('Couldn’t find “Atlantis”.', 20_000);
    await contextIs('Maps app is open — center 40.748,-73.986, zoom 9.0');
    await desktop.screenshot('maps-app.png');
  });

  it('says which route step failed and asks no router for an unknown end', async () => {
    await intent({ action: 'route', start: 'Paris', end: 'Atlantis' });
    await statusIs('Couldn’t geocode one of the endpoints.');
    assert.deepEqual(routerRequests(), []);

    services.answer('/router/route/v1/driving/-71.0589,42.3601;-74.006,40.7128', { routes: [] });
    await intent({ action: 'route', start: 'Boston', end: 'New York' });
    await statusIs('No route found.');
    assert.equal(routerRequests().length, 1);
    assert.match(await context(), /^Maps app is open — showing route Boston → New York; center/);
  });

  it('takes its line out of the UI context on close', async () => {
    await session.click(await session.find('[aria-label="Close maps"]'));
    await waitFor(async () => (await context()) === null, { what: 'the context line gone' });
  });

  it('opens at the start view on a fresh "show"', async () => {
    await intent({ action: 'show' });
    // A fresh map loads its style again before it reports its view: seconds on a loaded machine.
    await contextIs(START_LINE, 20_000);
    const outside = services.requests.filter((r) => !r.headers.host?.startsWith('127.0.0.1'));
    assert.deepEqual(outside, []);
  });

  it('keeps the online map when the archive cannot be read', async () => {
    await intent({ action: 'offline_ready', path: join(desktop.home.data, 'nowhere.pmtiles') });
    await statusIs('Couldn’t open the offline map.');
    const png = await desktop.screenshot('maps-offline-missing.png');
    assert.equal(pixelsOf(png, WATER), 0);
  });

  it('switches to the offline archive in the maps folder and draws its water', async () => {
    const folder = join(desktop.home.data, appId, 'maps');
    mkdirSync(folder, { recursive: true });
    const path = join(folder, 'bay.pmtiles');
    copyFileSync(join(import.meta.dirname, 'fixtures/maps/offline.pmtiles'), path);
    await intent({ action: 'offline_ready', path, area: 'Test Bay' });
    await statusIs('Offline map active.');
    let png;
    // The map draws in software WebGL: a loaded machine takes seconds for its first frames.
    await waitFor(
      async () => {
        png = await desktop.screenshot('maps-offline.png');
        return pixelsOf(png, WATER) > 100_000;
      },
      { timeout: 20_000, interval: 250, what: 'the water of the offline map' },
    );
    assert.match(await context(), /^Maps app is open — showing Test Bay \(offline\);/);
  });
});

// The offline map on a 1920 × 1080 session: the map fills the larger window, kept as
// build/artifacts/maps-offline-1920x1080.png.
describe('maps app in a 1920 × 1080 session', { timeout: 120_000 }, () => {
  let desktop;
  after(async () => {
    await desktop?.stop();
  });

  it('draws the offline map across the larger window', async () => {
    desktop = await startRealDesktop('maps-shell-1920', { screen: '1920x1080' });
    const folder = join(desktop.home.data, appId, 'maps');
    mkdirSync(folder, { recursive: true });
    const path = join(folder, 'bay.pmtiles');
    copyFileSync(join(import.meta.dirname, 'fixtures/maps/offline.pmtiles'), path);
    await desktop.agent.emit('MAP_INTENT', { action: 'show' });
    await desktop.agent.emit('MAP_INTENT', { action: 'offline_ready', path, area: 'Test Bay' });
    let png;
    let water = 0;
    await waitFor(
      async () => {
        png = await desktop.screenshot('maps-offline-1920x1080.png');
        water = pixelsOf(png, WATER);
        return water > 400_000;
      },
      { timeout: 30_000, interval: 250, what: 'the offline map across the window' },
    ).catch((e) => {
      throw new Error(`${e.message}; ${water} water pixels`);
    });
    assert.equal(decodePng(png).width, 1920);
  });
});
