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
    <div data-testid="stat" className="flex flex-col gap-1">
      {label !== undefined && (
        <div className="text-[12px] tracking-[0.5px] text-[rgba(0,0,0,0.6)]">
          {label.toUpperCase()}
        </div>
      )}
      <div className="flex items-baseline gap-2">
        <span className="font-bold" style={{ fontSize: size, color }}>
          {value}
        </span>
        {unit !== undefined && <span className="text-[14px] text-[rgba(0,0,0,0.5)]">{unit}</span>}
      </div>
      {trend !== undefined && (
        <div data-testid="stat-trend" className="text-[12px]">
          <span data-testid="stat-arrow" style={{ color: falling ? '#FF3B30' : '#34C759' }}>
            {falling ? '↓' : '↑'}
          </span>{' '}
          {trend}
        </div>
      )}
    </div>
  );
}
