import { serviceHosts } from '../../lib/service-hosts';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { type WeatherCondition, weatherCondition } from './weather-condition';

/** The geolocation service answers from the device's public address; a slow one is given up. */
export const GEOLOCATION_TIME_LIMIT_MS = 10_000;
/** The agent asks a forecast service in turn, so it is allowed a little longer. */
export const WEATHER_TIME_LIMIT_MS = 15_000;

/** The city used when the geolocation service names none. */
export const FALLBACK_CITY = 'New York';

/** What the weather card shows. */
export interface WeatherData {
  city: string;
  /** As the agent gave it (a number, mostly). */
  temperature: unknown;
  condition: WeatherCondition;
}

type Reply = Record<string, unknown>;

/** The node's city; "Unknown City", blank and non-text count as none. */
export function givenCity(value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  const city = value.trim();
  return city === '' || city === 'Unknown City' ? undefined : city;
}

async function readJson(response: Response, what: string): Promise<Reply> {
  if (!response.ok) {
    throw new Error(`${what} answered ${response.status}`);
  }
  const body: unknown = await response.json();
  if (typeof body !== 'object' || body === null || Array.isArray(body)) {
    throw new Error(`${what} answered something that is not an object`);
  }
  return body as Reply;
}

async function cityOfDevice(signal: AbortSignal): Promise<string> {
  const reply = await withTimeLimit('the geolocation service', GEOLOCATION_TIME_LIMIT_MS, (limit) =>
    apiFetch(`${serviceHosts.geolocation}/json/`, {
      signal: AbortSignal.any([signal, limit]),
    }).then((response) => readJson(response, 'the geolocation service')),
  );
  return typeof reply.city === 'string' && reply.city.trim() !== '' ? reply.city : FALLBACK_CITY;
}

/**
 * The current weather of `nodeCity`, or of the device's city when the node
 * names none. Rejects on any failure of either request or reply (an error
 * status, a body that is not a JSON object, a time limit passed, an abort of
 * `signal`).
 */
export async function loadWeather(
  nodeCity: string | undefined,
  signal: AbortSignal,
): Promise<WeatherData> {
  const city = nodeCity ?? (await cityOfDevice(signal));
  const reply = await withTimeLimit('the weather request', WEATHER_TIME_LIMIT_MS, (limit) =>
    apiFetch(`${baseUrl}/api/widget/weather?city=${encodeURIComponent(city)}`, {
      signal: AbortSignal.any([signal, limit]),
    }).then((response) => readJson(response, 'the weather request')),
  );
  return {
    city: typeof reply.city === 'string' && reply.city !== '' ? reply.city : city,
    temperature: reply.temperature,
    condition: weatherCondition(reply.weathercode),
  };
}
