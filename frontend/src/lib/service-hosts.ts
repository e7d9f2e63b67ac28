import { loopbackAddressFromQuery, pageSearch } from './page-address';

/**
 * The outside services the interface calls, one address each, fixed when the
 * interface is built (VITE_SERVICE_*). Test builds point every one at the
 * loopback service stub of the e2e harness (its address from the page URL when
 * given), so no test reaches a public host.
 * Callers add the paths their feature needs.
 */
export interface ServiceHosts {
  /** Weather forecasts. */
  readonly weather: string;
  /** The device's city and position from its public address; paths "/json" and "/json/". */
  readonly geolocation: string;
  /** Place search; path "/search". */
  readonly geocoder: string;
  /** The embedded map page of the places view. */
  readonly mapEmbed: string;
  /** Vector map tiles of the maps app when no offline map covers the area. */
  readonly tiles: string;
  /** Map label fonts. */
  readonly glyphs: string;
  /** Route planning. */
  readonly router: string;
  /**
   * The web search engine: the browser's home page is its root. The native
   * address bar searches the same engine, so the two should name one host.
   */
  readonly search: string;
}

type Settings = Partial<Record<keyof ServiceHosts, string | undefined>>;

const DEFAULTS: ServiceHosts = {
  weather: 'https://api.open-meteo.com',
  geolocation: 'http://ip-api.com',
  geocoder: 'https://nominatim.openstreetmap.org',
  mapEmbed: 'https://www.openstreetmap.org',
  tiles: 'https://tiles.openfreemap.org',
  glyphs: 'https://tiles.openfreemap.org/fonts',
  router: 'https://router.project-osrm.org',
  search: 'https://duckduckgo.com',
};

/** The hosts from build settings; an unset or empty setting takes its default; no trailing "/". */
export function makeServiceHosts(settings: Settings): ServiceHosts {
  const pick = (key: keyof ServiceHosts) => {
    const given = settings[key]?.trim();
    return (given !== undefined && given !== '' ? given : DEFAULTS[key]).replace(/\/+$/, '');
  };
  return Object.freeze({
    weather: pick('weather'),
    geolocation: pick('geolocation'),
    geocoder: pick('geocoder'),
    mapEmbed: pick('mapEmbed'),
    tiles: pick('tiles'),
    glyphs: pick('glyphs'),
    router: pick('router'),
    search: pick('search'),
  });
}

/** Where each service sits on the e2e harness's one service stub. */
const STUB_PATHS: ServiceHosts = {
  weather: '/weather',
  geolocation: '/geo',
  geocoder: '/geocoder',
  mapEmbed: '/embed',
  tiles: '/tiles',
  glyphs: '/glyphs',
  router: '/router',
  search: '/search',
};

/** Every service on the stub at `origin` ("http://127.0.0.1:PORT"), each under its own path. */
export function stubServiceHosts(origin: string): ServiceHosts {
  const hosts = Object.fromEntries(
    Object.entries(STUB_PATHS).map(([key, path]) => [key, `${origin}${path}`]),
  ) as Settings;
  return makeServiceHosts(hosts);
}

const env = import.meta.env as Record<string, string | undefined>;

// The test build alone may take the stub's address from the page URL
// (`?services=127.0.0.1:PORT`, loopback only), so that suites side by side
// each reach their own stub; the product build drops this branch.
const pageServices =
  import.meta.env.MODE === 'e2e' ? loopbackAddressFromQuery(pageSearch(), 'services') : undefined;

export const serviceHosts: ServiceHosts = pageServices
  ? stubServiceHosts(`http://${pageServices.host}:${pageServices.port}`)
  : makeServiceHosts({
      weather: env.VITE_SERVICE_WEATHER,
      geolocation: env.VITE_SERVICE_GEOLOCATION,
      geocoder: env.VITE_SERVICE_GEOCODER,
      mapEmbed: env.VITE_SERVICE_MAP_EMBED,
      tiles: env.VITE_SERVICE_TILES,
      glyphs: env.VITE_SERVICE_GLYPHS,
      router: env.VITE_SERVICE_ROUTER,
      search: env.VITE_SERVICE_SEARCH,
    });
