import { Cloud, CloudRain, Sun, TriangleAlert } from 'lucide-react';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { SpinningRing } from '../../ui/SpinningRing';
import { givenCity, type WeatherData } from './load-weather';
import { useWeather } from './useWeather';
import { conditionIcon } from './weather-condition';

function ConditionIcon({ data }: { data: WeatherData }) {
  const icon = conditionIcon(data.condition);
  const common = { size: 28, color: '#FFFFFF', 'aria-hidden': true, 'data-condition-icon': icon };
  if (icon === 'cloud-rain') return <CloudRain {...common} />;
  return icon === 'sun' ? <Sun {...common} fill="#FFFFFF" /> : <Cloud {...common} fill="#FFFFFF" />;
}

// The agent's figure as it comes; none at all reads as "--" rather than "undefined".
function temperatureText(value: unknown): string {
  if (value === undefined || value === null) return '--';
  if (typeof value === 'string' || typeof value === 'number') return String(value);
  return JSON.stringify(value);
}

function Current({ data }: { data: WeatherData }) {
  return (
    <>
      <div className="flex items-start justify-between">
        <div>
          <div data-testid="weather-city" className="text-[18px] leading-[1.1] font-bold">
            {data.city}
          </div>
          <div className="text-[13px] font-medium text-[rgba(255,255,255,0.7)]">Current</div>
        </div>
        <ConditionIcon data={data} />
      </div>
      <div
        data-testid="weather-temperature"
        data-condition={data.condition}
        className="mt-auto mb-4 text-[64px] font-light tracking-[-0.05em]"
      >
        {`${temperatureText(data.temperature)}°`}
      </div>
    </>
  );
}

function Failed() {
  return (
    <div
      data-testid="weather-error"
      className="m-auto flex flex-col items-center gap-1 text-[rgba(255,255,255,0.8)]"
    >
      <TriangleAlert size={24} className="opacity-50" aria-hidden="true" />
      <span className="text-[12px]">Error</span>
    </div>
  );
}

/** The current temperature and sky of the node's city, or of the device's city. */
export function WeatherWidget({ node }: RegisteredNodeProps) {
  const { loading, data } = useWeather(givenCity(node.city));
  let body;
  if (loading) {
    body = (
      <div className="m-auto">
        <SpinningRing size={24} color="#FFFFFF" />
      </div>
    );
  } else {
    body = data ? <Current data={data} /> : <Failed />;
  }
  return (
    <div
      data-testid="weather-card"
      data-state={loading ? 'loading' : data ? 'data' : 'error'}
      // At least as tall as the assistant's other cards (245 px); the gradient mixes in sRGB.
      className="flex h-full min-h-[245px] w-full flex-col overflow-hidden rounded-xl bg-[linear-gradient(to_bottom_right,#4AC6FE,#21CEF6)] p-5 text-white"
    >
      {body}
    </div>
  );
}
