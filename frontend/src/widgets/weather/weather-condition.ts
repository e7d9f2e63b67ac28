/** The five conditions the weather card names. */
export type WeatherCondition = 'Clear Sky' | 'Partly Cloudy' | 'Cloudy' | 'Rain Showers' | 'Snow';

/** The code as a number: a number as it is, a whole decimal text read; else none. */
function codeNumber(code: unknown): number | undefined {
  if (typeof code === 'number') {
    return Number.isFinite(code) ? code : undefined;
  }
  if (typeof code === 'string' && /^\s*[+-]?\d+\s*$/.test(code)) {
    return Number.parseInt(code, 10);
  }
  return undefined;
}

/**
 * The condition of a weather code, by the same thresholds as the forecast
 * view: fog (45, 48) is cloud, and showers and thunderstorms (80–99) are rain,
 * never snow. A missing or unreadable code is "Cloudy".
 */
export function weatherCondition(code: unknown): WeatherCondition {
  const n = codeNumber(code);
  if (n === undefined) return 'Cloudy';
  if (n === 0) return 'Clear Sky';
  if (n <= 3) return 'Partly Cloudy';
  if (n <= 48) return 'Cloudy';
  if (n <= 67) return 'Rain Showers';
  if (n <= 77) return 'Snow';
  if (n <= 99) return 'Rain Showers';
  return 'Clear Sky';
}

/** The icon of a condition: rain, a filled sun, or a filled cloud for the rest. */
export function conditionIcon(condition: WeatherCondition): 'cloud-rain' | 'sun' | 'cloud' {
  if (condition === 'Rain Showers') return 'cloud-rain';
  return condition === 'Clear Sky' ? 'sun' : 'cloud';
}
