import { Loader2, MapPin, Navigation } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { DetailViewProps } from '../desktop/detail-registry';
import { serviceHosts } from '../lib/service-hosts';
import { frameUrl } from '../lib/url-policy';
import { DetailFrame } from './DetailFrame';
import { milesBetween } from './detail-values';
import { finite, geolocate, serviceJson } from './outside-services';

interface Place {
  id: string;
  name: string;
  /** Measured from the result's own position; none without one. */
  distance?: string;
}

interface Area {
  lat: number;
  lon: number;
  name: string;
}

// Where the view looks when the geolocation service gives no position.
const DEFAULT_AREA = { lat: 40.7128, lon: -74.006 };
const SEARCH_BOX = 0.05;
const MAP_BOX = 0.03;

/** The geocoder's query for cafés within the box around the point. */
export function placesQuery(lat: number, lon: number): string {
  const viewbox = [lon - SEARCH_BOX, lat + SEARCH_BOX, lon + SEARCH_BOX, lat - SEARCH_BOX].join(
    ',',
  );
  return new URLSearchParams({
    q: 'cafe',
    format: 'json',
    viewbox,
    bounded: '1',
    limit: '8',
  }).toString();
}

function mapAddress({ lat, lon }: Area): string | undefined {
  const bbox = [lon - MAP_BOX, lat - MAP_BOX, lon + MAP_BOX, lat + MAP_BOX].join(',');
  const query = new URLSearchParams({
    bbox,
    layer: 'mapnik',
    marker: `${String(lat)},${String(lon)}`,
  });
  return frameUrl(`${serviceHosts.mapEmbed}/export/embed.html?${query.toString()}`);
}

const coordinate = (value: unknown) =>
  finite(typeof value === 'string' && value.trim() !== '' ? Number(value) : value);

/** The results that name a place; the distance from each one's own coordinates. */
export function readPlaces(reply: unknown, from: Area): Place[] {
  if (!Array.isArray(reply)) return [];
  return reply.flatMap((item: unknown, n) => {
    if (typeof item !== 'object' || item === null) return [];
    const r = item as Record<string, unknown>;
    if (typeof r.name !== 'string' || r.name === '') return [];
    const place: Place = {
      id:
        typeof r.place_id === 'number' || typeof r.place_id === 'string'
          ? String(r.place_id)
          : `place-${String(n)}`,
      name: r.name,
    };
    const lat = coordinate(r.lat);
    const lon = coordinate(r.lon);
    if (lat !== undefined && lon !== undefined)
      place.distance = milesBetween(from.lat, from.lon, lat, lon);
    return [place];
  });
}

const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : undefined);

/** Cafés near the device on a map. */
export default function PlacesDetail({ props, onClose }: DetailViewProps) {
  const [area, setArea] = useState<Area | null>(null);
  const [places, setPlaces] = useState<Place[]>([]);
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    const controller = new AbortController();
    const { signal } = controller;
    // Answers that come after the view closed are dropped.
    const run = { live: true };
    void (async () => {
      try {
        const reply: Record<string, unknown> = await geolocate('/json/', signal).catch(() => ({}));
        if (signal.aborted) return;
        const found: Area = {
          lat: finite(reply.lat) ?? DEFAULT_AREA.lat,
          lon: finite(reply.lon) ?? DEFAULT_AREA.lon,
          name: text(reply.city) ?? 'Local Area',
        };
        setArea(found);
        const results = await serviceJson(
          'the place search',
          `${serviceHosts.geocoder}/search?${placesQuery(found.lat, found.lon)}`,
          signal,
        );
        if (run.live) setPlaces(readPlaces(results, found));
      } catch (error) {
        if (run.live) console.error('[places] Failed to fetch places', error);
      } finally {
        if (run.live) setLoading(false);
      }
    })();
    return () => {
      run.live = false;
      controller.abort();
    };
  }, []);

  const map = area ? mapAddress(area) : undefined;
  return (
    <DetailFrame onClose={onClose} label="Places" cardClassName="flex h-[520px] w-[800px] bg-white">
      <div className="relative w-1/2 bg-black/80">
        {map && (
          <iframe
            title="Map"
            src={map}
            sandbox="allow-scripts"
            className="absolute inset-0 h-full w-full border-none brightness-90"
          />
        )}
        <div className="pointer-events-none absolute inset-x-0 bottom-0 bg-gradient-to-t from-black/80 to-transparent p-6 text-white">
          <div className="flex items-center gap-1 text-lg font-bold">
            <MapPin size={16} />
            {area?.name ?? 'Local Area'}
          </div>
          <p className="m-0 text-sm opacity-80">Explore places around you</p>
        </div>
      </div>
      <div className="flex w-1/2 flex-col gap-3 p-8">
        <h2 className="m-0 text-2xl font-bold text-ink">{text(props.title) ?? 'Discover'}</h2>
        <p className="m-0 text-sm text-black/50">
          {text(props.subtitle) ?? `${String(places.length)} places within walking distance`}
        </p>
        <div className="min-h-0 flex-1 overflow-y-auto">
          {loading ? (
            <div className="flex h-full flex-col items-center justify-center gap-2 text-black/50">
              <Loader2 size={28} className="animate-spin" aria-hidden />
              <span className="text-sm">Discovering nearby places...</span>
            </div>
          ) : places.length === 0 ? (
            <p className="text-center text-sm text-black/50">No cafes found nearby.</p>
          ) : (
            <ul className="m-0 flex list-none flex-col gap-2 p-0">
              {places.map((place) => (
                <li
                  key={place.id}
                  data-testid="place"
                  className="flex items-center gap-3 rounded-md border border-black/10 p-3"
                >
                  <div className="min-w-0 flex-1">
                    <p className="m-0 truncate text-sm font-semibold text-ink">{place.name}</p>
                    <p className="m-0 flex items-center gap-2 text-xs text-black/50">
                      Cafe
                      {place.distance && (
                        <span className="flex items-center gap-0.5">
                          <MapPin size={11} />
                          {place.distance}
                        </span>
                      )}
                    </p>
                  </div>
                  <Navigation size={16} className="text-blue" aria-hidden />
                </li>
              ))}
            </ul>
          )}
        </div>
      </div>
    </DetailFrame>
  );
}
