import { Cloud, CloudRain, Sun, TriangleAlert } from 'lucide-react';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { SpinningRing } from '../../ui/SpinningRing';
import { givenCity, type WeatherData } from './load-weather';
import { useWeather } from './useWeather';
import { conditionIcon } from './weather-condition';

const CARD_MIN_HEIGHT = 245; // px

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
      <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'flex-start' }}>
        <div>
          <div
            data-testid="weather-city"
            style={{ fontSize: 18, fontWeight: 700, lineHeight: 1.1 }}
          >
            {data.city}
          </div>
          <div style={{ fontSize: 13, fontWeight: 500, color: 'rgba(255,255,255,0.7)' }}>
            Current
          </div>
        </div>
        <ConditionIcon data={data} />
      </div>
      <div
        data-testid="weather-temperature"
        data-condition={data.condition}
        style={{
          marginTop: 'auto',
          marginBottom: 16,
          fontSize: 64,
          fontWeight: 300,
          letterSpacing: '-0.05em',
        }}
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
      style={{
        margin: 'auto',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 4,
        color: 'rgba(255,255,255,0.8)',
      }}
    >
      <TriangleAlert size={24} style={{ opacity: 0.5 }} aria-hidden="true" />
      <span style={{ fontSize: 12 }}>Error</span>
    </div>
  );
}

/** The current temperature and sky of the node's city, or of the device's city. */
export function WeatherWidget({ node }: RegisteredNodeProps) {
  const { loading, data } = useWeather(givenCity(node.city));
  let body;
  if (loading) {
    body = (
      <div style={{ margin: 'auto' }}>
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
      style={{
        width: '100%',
        height: '100%',
        minHeight: CARD_MIN_HEIGHT,
        boxSizing: 'border-box',
        borderRadius: 24,
        padding: 20,
        background: 'linear-gradient(to bottom right, #4AC6FE, #21CEF6)',
        color: '#FFFFFF',
        overflow: 'hidden',
        display: 'flex',
        flexDirection: 'column',
      }}
    >
      {body}
    </div>
  );
}
