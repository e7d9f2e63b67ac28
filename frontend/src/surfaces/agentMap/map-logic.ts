// What the maps app decides without a map: its context line, place lookups,
// route requests, pan offsets and its two styles.
import type { StyleSpecification } from 'maplibre-gl';
import { isPlainObject } from '../../lib/plain-object';

export const START_CENTER: [number, number] = [-73.9857, 40.7484];
export const START_ZOOM = 11;
export const MAP_BLUE = '#2563eb';

/** Where the renderer's own requests go: a scheme of ours, fetched through the app's HTTP path. */
export const SERVICE_SCHEME = 'devodiz-service';

export interface Place {
  center: [number, number];
  /** South-west and north-east corners. */
  box?: [[number, number], [number, number]];
}

/** The line the assistant reads about the map. */
export function contextLine(label: string, lat: number, lng: number, zoom: number): string {
  const showing = label ? ` showing ${label};` : '';
  return `Maps app is open —${showing} center ${lat.toFixed(3)},${lng.toFixed(3)}, zoom ${zoom.toFixed(1)}`;
}

const decimal = (value: unknown): number => {
  if (typeof value === 'number') return value;
  if (typeof value !== 'string' || value.trim() === '') return NaN;
  return Number(value);
};

/** The first place of a geocoder answer, or null when there is none with a numeric centre. */
export function placeFromAnswer(answer: unknown): Place | null {
  if (!Array.isArray(answer) || answer.length === 0) return null;
  const first: unknown = answer[0];
  if (!isPlainObject(first)) return null;
  const lng = decimal(first.lon);
  const lat = decimal(first.lat);
  if (!Number.isFinite(lng) || !Number.isFinite(lat)) return null;
  const place: Place = { center: [lng, lat] };
  const box = first.boundingbox;
  if (Array.isArray(box) && box.length === 4) {
    const [south = NaN, north = NaN, west = NaN, east = NaN] = box.map(decimal);
    if ([south, north, west, east].every(Number.isFinite)) {
      place.box = [
        [west, south],
        [east, north],
      ];
    }
  }
  return place;
}

type Fetch = (input: string, init?: RequestInit) => Promise<Response>;

/** Looks `text` up; any failure counts as not found. */
export async function lookupPlace(
  fetchFn: Fetch,
  geocoder: string,
  text: string,
): Promise<Place | null> {
  try {
    const response = await fetchFn(
      `${geocoder}/search?format=jsonv2&limit=1&q=${encodeURIComponent(text)}`,
      { headers: { Accept: 'application/json' } },
    );
    if (!response.ok) return null;
    return placeFromAnswer(await response.json());
  } catch {
    return null;
  }
}

export type RouteResult =
  { kind: 'route'; coordinates: [number, number][] } | { kind: 'none' } | { kind: 'failed' };

/** The driving route between two centres; the HTTP status itself is not examined. */
export async function fetchRoute(
  fetchFn: Fetch,
  router: string,
  from: [number, number],
  to: [number, number],
): Promise<RouteResult> {
  let answer: unknown;
  try {
    const response = await fetchFn(
      `${router}/route/v1/driving/${from.join(',')};${to.join(',')}?overview=full&geometries=geojson`,
    );
    answer = await response.json();
  } catch {
    return { kind: 'failed' };
  }
  const routes = isPlainObject(answer) ? answer.routes : undefined;
  const first: unknown = Array.isArray(routes) ? routes[0] : undefined;
  const geometry = isPlainObject(first) ? first.geometry : undefined;
  const coordinates = isPlainObject(geometry) ? geometry.coordinates : undefined;
  if (!Array.isArray(coordinates) || coordinates.length === 0) return { kind: 'none' };
  const points = coordinates.filter(
    (point): point is [number, number] =>
      Array.isArray(point) &&
      point.length >= 2 &&
      Number.isFinite(point[0]) &&
      Number.isFinite(point[1]),
  );
  return points.length === 0 ? { kind: 'none' } : { kind: 'route', coordinates: points };
}

/** The screen offset in px a "pan" moves by, or null for a `dir` that moves nothing. */
export function panOffset(
  dir: unknown,
  fraction: unknown,
  width: number,
  height: number,
): [number, number] | null {
  const share = fraction ?? 0.5;
  if (typeof share !== 'number' || !Number.isFinite(share)) return null;
  switch (dir) {
    case 'east':
      return [width * share, 0];
    case 'west':
      return [-width * share, 0];
    case 'south':
      return [0, height * share];
    case 'north':
      return [0, -height * share];
    default:
      return null;
  }
}

/** The box around every coordinate of a route. */
export function routeBox(
  coordinates: readonly [number, number][],
): [[number, number], [number, number]] {
  const lngs = coordinates.map((c) => c[0]);
  const lats = coordinates.map((c) => c[1]);
  return [
    [Math.min(...lngs), Math.min(...lats)],
    [Math.max(...lngs), Math.max(...lats)],
  ];
}

/** `url` of an outside service under the scheme the renderer hands back to the app. */
export const throughApp = (url: string) =>
  `${SERVICE_SCHEME}://${url.replace(/^[a-z]+:\/\//, '')}#${url.split(':')[0] ?? 'https'}`;

/** The real address behind a `throughApp` URL. */
export function fromApp(url: string): string {
  const rest = url.slice(`${SERVICE_SCHEME}://`.length);
  const hash = rest.lastIndexOf('#');
  const scheme = hash === -1 ? 'https' : rest.slice(hash + 1);
  return `${scheme}://${hash === -1 ? rest : rest.slice(0, hash)}`;
}

/** The style every map starts with: raster tiles from the tile server. */
export function onlineStyle(tiles: string): StyleSpecification {
  return {
    version: 8,
    sources: {
      osm: {
        type: 'raster',
        tiles: [throughApp(`${tiles}/{z}/{x}/{y}.png`)],
        tileSize: 256,
        attribution: '© OpenStreetMap contributors',
      },
    },
    layers: [{ id: 'osm', type: 'raster', source: 'osm' }],
  };
}

/** The style reading the archive at `archiveUrl` (an asset URL). */
export function offlineStyle(glyphs: string, archiveUrl: string): StyleSpecification {
  const fill = (id: string, color: string, opacity?: number) => ({
    id,
    type: 'fill' as const,
    source: 'offline',
    'source-layer': id,
    paint:
      opacity === undefined
        ? { 'fill-color': color }
        : { 'fill-color': color, 'fill-opacity': opacity },
  });
  return {
    version: 8,
    glyphs: throughApp(`${glyphs}/basemaps-assets/fonts/{fontstack}/{range}.pbf`),
    sources: { offline: { type: 'vector', url: `pmtiles://${archiveUrl}` } },
    layers: [
      { id: 'background', type: 'background', paint: { 'background-color': '#e9e6df' } },
      fill('earth', '#f5f3ec'),
      fill('water', '#a9cde8'),
      fill('landuse', '#e3e8d8', 0.6),
      {
        id: 'roads',
        type: 'line',
        source: 'offline',
        'source-layer': 'roads',
        paint: { 'line-color': '#ffffff', 'line-width': 1.2 },
      },
      fill('buildings', '#d9d4c8'),
    ],
  };
}
