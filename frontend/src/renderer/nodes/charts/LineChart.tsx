import { entryValue } from './chart-entries';
import { linePoints, pathThrough } from './chart-geometry';

export interface LineChartProps {
  data: readonly unknown[];
  /** Scatter draws the dots only. */
  scatter: boolean;
}

/** The 280 × 200 line chart or scatter plot; negative values lower the baseline. */
export function LineChart({ data, scatter }: LineChartProps) {
  const points = linePoints(data.map((entry) => entryValue(entry, true)));
  return (
    <svg
      data-testid={scatter ? 'chart-scatter' : 'chart-line'}
      width={280}
      height={200}
      viewBox="0 0 280 200"
      aria-hidden="true"
    >
      {!scatter && points.length > 0 && (
        <path
          data-testid="line-path"
          d={pathThrough(points)}
          fill="none"
          stroke="#007AFF"
          strokeWidth={2}
        />
      )}
      {points.map((p, i) => (
        <circle key={i} data-testid="point" cx={p.x} cy={p.y} r={3} fill="#007AFF" />
      ))}
    </svg>
  );
}
