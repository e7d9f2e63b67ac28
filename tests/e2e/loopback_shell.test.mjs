// No test reaches a public host: the real shell shows a weather widget without a city, which
// asks the geolocation service where the device is, the browser opens on the search service's
// root, and every request the shell and its pages
// made went to loopback (the test build hands the page the service stub's address and fences
// its HTTP scope and web views to loopback). An address outside loopback is refused with a log
// line, by the HTTP plugin and by a web view's navigation alike.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

// Documentation addresses (TEST-NET-3): never routed, so even a fence that failed open would
// reach nobody.
const OUTSIDE = 'http://203.0.113.7/weather';

const LOOPBACK_HOSTS = new Set(['127.0.0.1', 'localhost', '[::1]']);
const stays = (url) => {
  const { protocol, hostname } = new URL(url);
  return ['app:', 'asset:', 'data:', 'blob:', 'about:'].includes(protocol)
    ? true
    : LOOPBACK_HOSTS.has(hostname);
};

describe('the real shell reaches loopback only', { timeout: 180_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('loopback-shell', {
      beforeShell: async (agent, services) => {
        services.answer('/geo/json/', { status: 'success', city: 'Loopville' });
        // The weather view asks its own address of the same service.
        services.answer('/geo/json', { status: 'success', city: 'Loopville' });
        await agent.route({
          method: 'GET',
          path: '/api/widget/weather?city=Loopville',
          json: { temperature: 12, weathercode: 3, city: 'Loopville' },
        });
      },
    });
    await waitFor(async () => (await desktop.agent.state()).event_streams === 1, {
      what: "the shell's event stream",
    });
  });

  after(async () => {
    await desktop?.stop();
  });

  const stderr = () => desktop.driver.group.out.stderr;

  it('shows the weather and its view of the city the service stub names, asking loopback alone', async () => {
    await desktop.agent.emit('SPAWN_UI', { query: 'weather', components: [{ type: 'weather' }] });
    const city = await waitFor(
      () =>
        desktop.session.exec(() => {
          const card = document.querySelector('[data-testid="weather-card"]');
          return card?.dataset.state === 'data'
            ? card.querySelector('[data-testid="weather-city"]').textContent
            : null;
        }),
      { timeout: 30_000, what: 'the weather card with data' },
    ).catch(async (error) => {
      const state = await desktop.session.exec(
        () => document.querySelector('[data-testid="weather-card"]')?.dataset.state ?? 'none',
      );
      const asked = (await desktop.agent.requests()).map((r) => r.target);
      const stub = desktop.services.requests.map((r) => r.url);
      throw new Error(
        `${error.message}; the card is "${state}"; the agent was asked ${asked}; the stub ${stub}\n${stderr().slice(-3000)}`,
      );
    });
    assert.equal(city, 'Loopville');
    assert.ok(
      desktop.services.requests.some((r) => r.url === '/geo/json/'),
      'the geolocation request reached the stub',
    );

    // Tapped, the card opens its view, which asks the service again through the HTTP plugin.
    await desktop.session.click(await desktop.session.find('[data-testid="weather-card"]'));
    await waitFor(
      () =>
        desktop.session.exec(() =>
          document
            .querySelector('[data-detail-view="WeatherDetail"]')
            ?.textContent.includes('Loopville'),
        ),
      { timeout: 30_000, what: 'the weather view of Loopville' },
    );
    assert.ok(
      desktop.services.requests.some((r) => r.url === '/geo/json'),
      "the view's geolocation request reached the stub",
    );

    // What the page loaded itself (documents, scripts, frames) and what the native side fetched
    // for it: loopback or the application's own schemes only, and nothing refused.
    const loaded = await desktop.session.exec(() => [
      location.href,
      ...performance.getEntriesByType('resource').map((e) => e.name),
    ]);
    assert.deepEqual(
      loaded.filter((url) => !stays(url)),
      [],
    );
    assert.doesNotMatch(stderr(), /\[loopback\] the test build refused/);
  });

  it("opens the browser's home page from the stub's search service", async () => {
    await desktop.session.chord('\uE009', '\uE008', 'B');
    const address = await waitFor(
      () =>
        desktop.session.exec(
          () => document.querySelector('[data-testid="browser-address"]')?.value,
        ),
      { timeout: 20_000, what: "the browser's address bar" },
    );
    assert.equal(address, `${desktop.services.url}/search/`);
    await waitFor(() => desktop.services.requests.some((r) => r.url === '/search/'), {
      timeout: 20_000,
      what: 'the home page asked of the stub',
    });
    assert.doesNotMatch(stderr(), /\[loopback\] the test build refused/);
  });

  it('refuses an address outside loopback in the HTTP plugin and in a view, with a log line', async () => {
    const refusal = await desktop.session.exec(async (url) => {
      try {
        await window.__DEVODIZ__.invoke('plugin:http|fetch', { clientConfig: { url } });
        return 'fetched';
      } catch (error) {
        return String(error?.message ?? error);
      }
    }, OUTSIDE);
    assert.equal(refusal, `url outside loopback refused by the test build: ${OUTSIDE}`);
    assert.match(stderr(), /\[loopback\] the test build refused http:\/\/203\.0\.113\.7\/weather/);

    // A frame of the page navigating away from loopback is stopped before it asks.
    await desktop.session.exec((url) => {
      const frame = document.createElement('iframe');
      frame.src = url;
      document.body.append(frame);
    }, `${OUTSIDE}?frame`);
    await waitFor(() => /refused http:\/\/203\.0\.113\.7\/weather\?frame in main/.test(stderr()), {
      timeout: 10_000,
      what: 'the log line of the refused frame',
    });
  });
});
