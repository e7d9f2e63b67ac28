import { render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { serviceHosts } from '../../lib/service-hosts';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { GeneratedContent } from '../../renderer/GeneratedContent';
import { WeatherWidget } from './WeatherWidget';
import './register';

vi.mock('../../platform/api-fetch', () => ({ apiFetch: vi.fn() }));

const fetchMock = vi.mocked(apiFetch);
const json = (body: unknown, status = 200) =>
  new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
const urlOf = (input: RequestInfo | URL) =>
  input instanceof Request ? input.url : input.toString();
const requested = () => fetchMock.mock.calls.map(([input]) => urlOf(input));

/** A reply the test hands over when it chooses. */
function deferred() {
  let settle: (response: Response) => void = () => undefined;
  const promise = new Promise<Response>((resolve) => {
    settle = resolve;
  });
  return { promise, settle };
}

const card = () => screen.getByTestId('weather-card');
const settled = () =>
  waitFor(() => {
    expect(card().dataset.state).not.toBe('loading');
  });

beforeEach(() => {
  fetchMock.mockReset();
});

describe('WeatherWidget', () => {
  it.each<[string, unknown, string, string]>([
    ['0', 0, 'Clear Sky', 'sun'],
    ['2', 2, 'Partly Cloudy', 'cloud'],
    ['45 (fog)', 45, 'Cloudy', 'cloud'],
    ['61', 61, 'Rain Showers', 'cloud-rain'],
    ['71', 71, 'Snow', 'cloud'],
    ['80 (showers)', 80, 'Rain Showers', 'cloud-rain'],
    ['95 (thunderstorm)', 95, 'Rain Showers', 'cloud-rain'],
    ['100', 100, 'Clear Sky', 'sun'],
    ['a numeric text', '63', 'Rain Showers', 'cloud-rain'],
    ['missing', undefined, 'Cloudy', 'cloud'],
  ])('shows code %s (%j) as %s with the %s icon', async (_name, code, condition, icon) => {
    fetchMock.mockResolvedValue(json({ temperature: 14, weathercode: code, city: 'Bergen' }));
    render(<WeatherWidget node={{ city: 'Bergen' }} />);
    await settled();
    expect(screen.getByTestId('weather-temperature').dataset.condition).toBe(condition);
    expect(card().querySelector('[data-condition-icon]')?.getAttribute('data-condition-icon')).toBe(
      icon,
    );
    expect(screen.getByTestId('weather-temperature').textContent).toBe('14°');
  });

  it('asks the device city for "Unknown City", and New York when none is known', async () => {
    fetchMock.mockImplementation((url) =>
      Promise.resolve(urlOf(url).includes('/json/') ? json({ status: 'fail' }) : json({})),
    );
    render(<GeneratedContent data={{ type: 'weather', city: 'Unknown City' }} />);
    await settled();
    expect(requested()).toEqual([
      `${serviceHosts.geolocation}/json/`,
      `${baseUrl}/api/widget/weather?city=New%20York`,
    ]);
    expect(screen.getByTestId('weather-city').textContent).toBe('New York');
  });

  it('drops the answer for a city the widget no longer shows', async () => {
    const oslo = deferred();
    const rome = deferred();
    fetchMock.mockReturnValueOnce(oslo.promise).mockReturnValueOnce(rome.promise);
    const { rerender } = render(<WeatherWidget node={{ city: 'Oslo' }} />);
    rerender(<WeatherWidget node={{ city: 'Rome' }} />);
    oslo.settle(json({ temperature: 3, weathercode: 71, city: 'Oslo' }));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(card().dataset.state).toBe('loading');
    rome.settle(json({ temperature: 24, weathercode: 0 }));
    await settled();
    expect(screen.getByTestId('weather-city').textContent).toBe('Rome');
    expect(screen.getByTestId('weather-temperature').textContent).toBe('24°');
    expect(requested()[1]).toBe(`${baseUrl}/api/widget/weather?city=Rome`);
  });

  it.each<[string, () => Promise<Response>]>([
    ['an error status', () => Promise.resolve(json({ detail: 'down' }, 500))],
    ['a body that is not JSON', () => Promise.resolve(new Response('<html>', { status: 200 }))],
    ['a failed request', () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('shows the error view and logs after %s', async (_name, answer) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fetchMock.mockImplementation(answer);
    render(<WeatherWidget node={{ city: 'Lima' }} />);
    await settled();
    expect(card().dataset.state).toBe('error');
    expect(screen.getByTestId('weather-error').textContent).toBe('Error');
    expect(logged.mock.calls[0]?.[0]).toBe('Weather fetch failed:');
  });
});
