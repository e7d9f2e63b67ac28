import {
  addProtocol,
  type GeoJSONSource,
  Map as MapView,
  Marker,
  NavigationControl,
  removeProtocol,
  setWorkerUrl,
} from 'maplibre-gl';
import './map-frame.css';
import workerUrl from 'maplibre-gl/dist/maplibre-gl-worker.mjs?url';
import { MapPin, X } from 'lucide-react';
import { PMTiles, Protocol } from 'pmtiles';
import { useEffect, useRef, useState } from 'react';
import { setUiContext } from '../../lib/ui-context';
import { serviceHosts } from '../../lib/service-hosts';
import { apiFetch } from '../../platform/api-fetch';
import { assetUrl } from '../../platform/local-files';
import { getStateClient } from '../../platform/state-client';
import type { SurfaceProps } from '../surface-contract';
import {
  contextLine,
  fetchRoute,
  fromApp,
  lookupPlace,
  MAP_BLUE,
  offlineStyle,
  onlineStyle,
  panOffset,
  routeBox,
  SERVICE_SCHEME,
  START_CENTER,
  START_ZOOM,
} from './map-logic';
import { intentQueue, type Intent } from './map-intents';

const CONTEXT_KEY = 'agentMap';
const MOVE_MS = 500;
const FIT_MS = 800;

setWorkerUrl(workerUrl);

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** The renderer's own requests (tiles, glyphs) go out the way every other outside request does. */
async function serviceRequest({ url }: { url: string }, abort: AbortController) {
  const response = await apiFetch(fromApp(url), { signal: abort.signal });
  if (!response.ok) throw new Error(`${response.status} for ${fromApp(url)}`);
  return { data: await response.arrayBuffer() };
}

/** The maps app: shows what the assistant's MAP_INTENT events ask for. */
export default function AgentMapApp({
  onClose,
  onFocus,
  zIndex,
  initialIntent,
  earlierIntents,
  claimIntents,
}: SurfaceProps<'agentMap'>) {
  const area = useRef<HTMLDivElement>(null);
  const [status, setStatus] = useState('');
  // The opening intents are read once: later ones arrive as events.
  const opening = useRef<readonly Intent[]>(
    earlierIntents.length > 0 ? earlierIntents : initialIntent ? [initialIntent] : [],
  );

  useEffect(() => {
    const element = area.current;
    if (!element) return;
    const protocol = new Protocol();
    addProtocol('pmtiles', protocol.tile);
    addProtocol(SERVICE_SCHEME, serviceRequest);
    const map = new MapView({
      container: element,
      style: onlineStyle(serviceHosts.tiles),
      center: START_CENTER,
      zoom: START_ZOOM,
      attributionControl: { compact: true },
    });
    map.addControl(new NavigationControl({ showCompass: false }), 'top-right');
    // The web engine shows a WebGL canvas's last frame only once another frame follows it, so
    // the frame that completes a load (the last tile in) stayed unseen until the next camera
    // move. One extra frame once the map is idle after new data presents it.
    let unshownFrame = false;
    map.on('data', () => {
      unshownFrame = true;
    });
    map.on('idle', () => {
      if (!unshownFrame) return;
      unshownFrame = false;
      map.triggerRepaint();
    });

    let label = '';
    // The context line follows the label at once, not only the next camera move.
    const relabel = (next: string) => {
      label = next;
      writeContext();
    };
    let markers: Marker[] = [];
    // Set when the window closes: late answers then change nothing.
    const view = { gone: false };
    const goneNow = () => view.gone;
    const say = (next: string) => {
      if (!goneNow()) setStatus(next);
    };
    const writeContext = () => {
      const center = map.getCenter();
      setUiContext(CONTEXT_KEY, contextLine(label, center.lat, center.lng, map.getZoom()));
    };
    const mark = (points: [number, number][]) => {
      for (const marker of markers) marker.remove();
      markers = points.map((point) => new Marker({ color: MAP_BLUE }).setLngLat(point).addTo(map));
    };
    const lookup = (place: string) => lookupPlace(apiFetch, serviceHosts.geocoder, place);

    const search = async (address: string) => {
      say(`Searching “${address}”…`);
      const place = await lookup(address);
      if (goneNow()) return;
      if (!place) {
        say(`Couldn’t find “${address}”.`);
        return;
      }
      relabel(address);
      mark([place.center]);
      if (place.box) map.fitBounds(place.box, { padding: 60, maxZoom: 16, duration: FIT_MS });
      else map.flyTo({ center: place.center, zoom: 14, essential: true });
      say('');
    };

    const route = async (start: string, end: string) => {
      say(`Routing ${start} → ${end}…`);
      const [from, to] = await Promise.all([lookup(start), lookup(end)]);
      if (goneNow()) return;
      if (!from || !to) {
        say('Couldn’t geocode one of the endpoints.');
        return;
      }
      relabel(`route ${start} → ${end}`);
      const found = await fetchRoute(apiFetch, serviceHosts.router, from.center, to.center);
      if (goneNow()) return;
      if (found.kind === 'none') {
        say('No route found.');
        return;
      }
      if (found.kind === 'failed') {
        say('Routing failed.');
        return;
      }
      mark([from.center, to.center]);
      const data = {
        type: 'Feature' as const,
        properties: {},
        geometry: { type: 'LineString' as const, coordinates: found.coordinates },
      };
      const source = map.getSource<GeoJSONSource>('route');
      if (source) void source.setData(data);
      else {
        map.addSource('route', { type: 'geojson', data });
        map.addLayer({
          id: 'route',
          type: 'line',
          source: 'route',
          layout: { 'line-cap': 'round', 'line-join': 'round' },
          paint: { 'line-color': MAP_BLUE, 'line-width': 5, 'line-opacity': 0.85 },
        });
      }
      map.fitBounds(routeBox(found.coordinates), { padding: 80 });
      say('');
    };

    const goOffline = async (path: string, area: string) => {
      say(`Switching to offline map${area ? ` (${area})` : ''}…`);
      if (area) relabel(`${area} (offline)`);
      const url = await assetUrl(path);
      // The archive must be readable before the online style is given up.
      const archive = new PMTiles(url);
      try {
        await archive.getHeader();
      } catch {
        say('Couldn’t open the offline map.');
        return;
      }
      if (goneNow()) return;
      protocol.add(archive);
      map.once('styledata', () => {
        say('Offline map active.');
      });
      map.setStyle(offlineStyle(serviceHosts.glyphs, url));
    };

    const run = (intent: Intent) => {
      switch (intent.action) {
        case 'zoom':
          if (typeof intent.steps === 'number' && Number.isFinite(intent.steps))
            map.easeTo({ zoom: map.getZoom() + intent.steps, duration: MOVE_MS });
          break;
        case 'pan': {
          const offset = panOffset(
            intent.dir,
            intent.fraction,
            element.clientWidth,
            element.clientHeight,
          );
          if (offset) map.panBy(offset, { duration: MOVE_MS });
          if (label) relabel(`${label} (${String(intent.dir)})`);
          break;
        }
        case 'search':
          void search(text(intent.address));
          break;
        case 'route':
          void route(text(intent.start), text(intent.end));
          break;
        case 'offline_ready':
          void goOffline(text(intent.path), text(intent.area));
          break;
        default:
          break;
      }
    };

    const queue = intentQueue(run);
    const release = claimIntents();
    map.on('load', () => {
      writeContext();
      queue.ready(opening.current);
    });
    map.on('moveend', writeContext);
    const unsubscribe = getStateClient().onEvent((event) => {
      if (event.type === 'MAP_INTENT' && event.payload && typeof event.payload === 'object')
        queue.offer(event.payload as Intent);
    });

    return () => {
      view.gone = true;
      unsubscribe();
      release();
      queue.close();
      removeProtocol('pmtiles');
      removeProtocol(SERVICE_SCHEME);
      map.remove();
      setUiContext(CONTEXT_KEY, null);
    };
  }, [claimIntents]);

  return (
    <div
      data-testid="agent-map"
      className="absolute inset-[5%] flex flex-col overflow-hidden rounded-2xl border border-black/[0.08] bg-white shadow-[0_24px_80px_rgba(0,0,0,0.35)]"
      style={{ zIndex }}
      onPointerDownCapture={onFocus}
    >
      <header className="flex items-center gap-2 border-b border-black/[0.06] bg-white/85 px-3.5 py-2.5 font-[Inter,sans-serif] backdrop-blur-[12px]">
        <MapPin size={16} color={MAP_BLUE} />
        <span className="text-sm font-semibold text-[#1a1a1a]">Maps</span>
        {status && (
          <span data-testid="map-status" className="ml-2 text-xs text-[#666]">
            {status}
          </span>
        )}
        <span className="flex-1" />
        <button
          type="button"
          aria-label="Close maps"
          className="cursor-pointer border-none bg-transparent p-1 text-[#555]"
          onClick={onClose}
        >
          <X size={18} />
        </button>
      </header>
      <div ref={area} data-testid="map-area" className="min-h-0 flex-1" />
    </div>
  );
}
