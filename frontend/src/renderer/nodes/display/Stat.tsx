export interface StatProps {
  label: string | undefined;
  value: string;
  unit: string | undefined;
  /** In px, of the value. */
  size: number;
  color: string;
  trend: string | undefined;
}

/** A label, a large value with its unit, and a trend arrow: down in red for "-…", else up in green. */
export function Stat({ label, value, unit, size, color, trend }: StatProps) {
  const falling = trend?.startsWith('-') ?? false;
  return (
    <div data-testid="stat" style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
      {label !== undefined && (
        <div style={{ fontSize: 12, letterSpacing: 0.5, color: 'rgba(0,0,0,0.6)' }}>
          {label.toUpperCase()}
        </div>
      )}
      <div style={{ display: 'flex', alignItems: 'baseline', gap: 8 }}>
        <span style={{ fontWeight: 'bold', fontSize: size, color }}>{value}</span>
        {unit !== undefined && (
          <span style={{ fontSize: 14, color: 'rgba(0,0,0,0.5)' }}>{unit}</span>
        )}
      </div>
      {trend !== undefined && (
        <div data-testid="stat-trend" style={{ fontSize: 12 }}>
          <span data-testid="stat-arrow" style={{ color: falling ? '#FF3B30' : '#34C759' }}>
            {falling ? '↓' : '↑'}
          </span>{' '}
          {trend}
        </div>
      )}
    </div>
  );
}
