import {
  Cloud,
  CloudFog,
  CloudLightning,
  CloudRain,
  CloudSnow,
  Droplets,
  MapPin,
  Sun,
  Thermometer,
  Wind,
} from 'lucide-react';
import { useEffect, useState } from 'react';
import type { DetailViewProps } from '../desktop/detail-registry';
import { withTimeLimit } from '../lib/time-limit';
import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';
import { SpinningRing } from '../ui/SpinningRing';
import { DetailFrame } from './DetailFrame';
import { type WeatherIcon, weatherIcon } from './detail-values';
import { geolocate } from './outside-services';

/** The agent asks a forecast service in turn, as the widget allows it. */
export const WEATHER_DETAIL_TIME_LIMIT_MS = 15_000;
const FALLBACK_CITY = 'London';

type Reply = Record<string, unknown>;
type Loaded =
  { state: 'loading' } | { state: 'error'; text: string } | { state: 'shown'; data: Reply };

const ICONS: Record<WeatherIcon, typeof Sun> = {
  sun: Sun,
  cloud: Cloud,
  fog: CloudFog,
  rain: CloudRain,
  snow: CloudSnow,
  thunderstorm: CloudLightning,
};

function Icon({ code, size }: { code: unknown; size: number }) {
  const kind = weatherIcon(code);
  const Glyph = ICONS[kind];
  return <Glyph size={size} data-icon={kind} aria-label={kind} />;
}

const shown = (value: unknown, fallback: string) =>
  typeof value === 'number' && Number.isFinite(value) ? String(value) : fallback;

async function cityOfDevice(signal: AbortSignal): Promise<string | undefined> {
  try {
    const reply = await geolocate('/json', signal);
    return reply.status === 'success' && typeof reply.city === 'string' && reply.city !== ''
      ? reply.city
      : undefined;
  } catch {
    return undefined;
  }
}

/** The forecast of a city: now, three figures and the hours ahead. */
export default function WeatherDetail({ props, onClose }: DetailViewProps) {
  const given = typeof props.city === 'string' && props.city !== '' ? props.city : undefined;
  const [city, setCity] = useState(given ?? FALLBACK_CITY);
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });

  useEffect(() => {
    const controller = new AbortController();
    const { signal } = controller;
    void (async () => {
      let target = given ?? FALLBACK_CITY;
      if (!given) {
        const found = await cityOfDevice(signal);
        if (signal.aborted) return;
        if (found) {
          target = found;
          setCity(found);
        }
      }
      try {
        const response = await withTimeLimit(
          'the weather details',
          WEATHER_DETAIL_TIME_LIMIT_MS,
          (limit) =>
            apiFetch(`${baseUrl}/api/widget/weather?city=${encodeURIComponent(target)}`, {
              signal: AbortSignal.any([signal, limit]),
            }),
        );
        if (!response.ok) {
          if (!signal.aborted)
            setLoaded({ state: 'error', text: 'Failed to fetch weather details' });
          return;
        }
        const body: unknown = await response.json();
        if (signal.aborted) return;
        setLoaded(
          typeof body === 'object' && body !== null && !Array.isArray(body)
            ? { state: 'shown', data: body as Reply }
            : { state: 'error', text: 'Failed to fetch weather details' },
        );
      } catch {
        if (!signal.aborted) setLoaded({ state: 'error', text: 'Connection error' });
      }
    })();
    return () => {
      controller.abort();
    };
  }, [given]);

  const data = loaded.state === 'shown' ? loaded.data : {};
  const hourly = Array.isArray(data.hourly) ? (data.hourly as unknown[]) : [];
  const temperature = shown(data.temperature, '--');
  return (
    <DetailFrame
      onClose={onClose}
      clearBackdrop
      label="Weather"
      cardClassName="w-[400px] bg-gradient-to-br from-[#4FACFE] to-[#00F2FE] p-8 text-white"
    >
      <div className="flex items-center gap-1 text-sm font-semibold" data-testid="weather-city">
        <MapPin size={14} />
        {typeof data.city === 'string' && data.city !== '' ? data.city : city}
      </div>
      {loaded.state === 'loading' ? (
        <div className="flex h-48 items-center justify-center">
          <SpinningRing />
        </div>
      ) : loaded.state === 'error' ? (
        <div
          className="flex h-48 items-center justify-center text-center"
          data-testid="weather-error"
        >
          {loaded.text}
        </div>
      ) : (
        <>
          <p className="m-0 mt-4 text-sm opacity-80">Current Weather</p>
          <div className="flex items-center gap-4">
            <Icon code={data.weathercode} size={64} />
            <span className="text-6xl font-bold">{temperature}°</span>
          </div>
          <div className="mt-6 grid grid-cols-3 gap-2 text-center text-xs">
            <div>
              <Thermometer size={18} className="mx-auto" />
              <div className="text-base font-semibold">{shown(data.feels_like, temperature)}°</div>
              Feels Like
            </div>
            <div>
              <Droplets size={18} className="mx-auto" />
              <div className="text-base font-semibold">{shown(data.humidity, '0')}%</div>Humidity
            </div>
            <div>
              <Wind size={18} className="mx-auto" />
              <div className="text-base font-semibold">{shown(data.windspeed, '0')}</div>km/h Wind
            </div>
          </div>
          <p className="m-0 mt-6 text-sm font-semibold">Hourly Forecast</p>
          <div className="mt-2 flex gap-3 overflow-x-auto pb-1">
            {hourly.map((raw, n) => {
              const hour = typeof raw === 'object' && raw !== null ? (raw as Reply) : {};
              const temp =
                typeof hour.temp === 'number' && Number.isFinite(hour.temp)
                  ? Math.round(hour.temp)
                  : '--';
              return (
                <div
                  key={n}
                  className="flex shrink-0 flex-col items-center gap-1 rounded-md bg-white/20 px-3 py-2 text-xs"
                >
                  <span>{typeof hour.time === 'string' ? hour.time : ''}</span>
                  <Icon code={hour.code} size={24} />
                  <span>{temp}°</span>
                </div>
              );
            })}
          </div>
        </>
      )}
    </DetailFrame>
  );
}
