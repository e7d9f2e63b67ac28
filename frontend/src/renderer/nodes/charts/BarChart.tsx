import { entryColor, entryLabel, entryValue } from './chart-entries';
import { barRects } from './chart-geometry';

/** The plain 280 × 224 bar chart, each bar labelled under it. */
export function BarChart({ data }: { data: readonly unknown[] }) {
  const bars = barRects(data.map((entry) => entryValue(entry)));
  return (
    <svg data-testid="chart-bar" width={280} height={224} viewBox="0 0 280 224" aria-hidden="true">
      {bars.map((bar, i) => (
        <g key={i}>
          <rect
            data-testid="bar"
            x={bar.x}
            y={bar.y}
            width={bar.width}
            height={bar.height}
            rx={4}
            fill={entryColor(data[i], i)}
          />
          <text x={bar.centre} y={216} textAnchor="middle" fontSize={10} fill="#888">
            {entryLabel(data[i])}
          </text>
        </g>
      ))}
    </svg>
  );
}
