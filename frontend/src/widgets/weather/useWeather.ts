import { useEffect, useState } from 'react';
import { loadWeather, type WeatherData } from './load-weather';

interface Outcome {
  /** The node city the outcome belongs to ("" for the device's city). */
  key: string;
  data: WeatherData | null;
}

/**
 * The weather of `city` (or of the device's city): `loading` until an answer
 * for this very city arrives, then its data, or null after a failure, which
 * is logged. An answer for a city the widget no longer shows, or one that
 * arrives after it was removed, is dropped.
 */
export function useWeather(city: string | undefined): {
  loading: boolean;
  data: WeatherData | null;
} {
  const key = city ?? '';
  const [outcome, setOutcome] = useState<Outcome | null>(null);

  useEffect(() => {
    const controller = new AbortController();
    loadWeather(city, controller.signal).then(
      (data) => {
        if (!controller.signal.aborted) setOutcome({ key, data });
      },
      (error: unknown) => {
        if (controller.signal.aborted) return;
        console.error('Weather fetch failed:', error);
        setOutcome({ key, data: null });
      },
    );
    return () => {
      controller.abort();
    };
  }, [city, key]);

  const current = outcome?.key === key ? outcome : null;
  return { loading: current === null, data: current?.data ?? null };
}
