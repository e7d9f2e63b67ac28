/**
 * The outside services the interface calls, one address each, fixed when the
 * interface is built (VITE_SERVICE_*). Test builds point every one at the
 * loopback service stub of the e2e harness, so no test reaches a public host.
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
  });
}

const env = import.meta.env as Record<string, string | undefined>;

export const serviceHosts: ServiceHosts = makeServiceHosts({
  weather: env.VITE_SERVICE_WEATHER,
  geolocation: env.VITE_SERVICE_GEOLOCATION,
  geocoder: env.VITE_SERVICE_GEOCODER,
  mapEmbed: env.VITE_SERVICE_MAP_EMBED,
  tiles: env.VITE_SERVICE_TILES,
  glyphs: env.VITE_SERVICE_GLYPHS,
  router: env.VITE_SERVICE_ROUTER,
});
