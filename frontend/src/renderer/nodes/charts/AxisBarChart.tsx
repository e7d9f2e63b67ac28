import { textField } from '../field-text';
import { axisEntryValue, entryLabel } from './chart-entries';
import { axisBars, axisLabel } from './chart-geometry';

export interface AxisBarChartProps {
  data: readonly unknown[];
  /** Entry i's label when the list is long enough. */
  labels: unknown;
  maxY: number | undefined;
}

// An entry that is a pair or a number carries no label of its own.
const ownLabel = (entry: unknown) => (Array.isArray(entry) ? '' : entryLabel(entry));

/** The 320 × 250 bar chart with a value axis of five grid lines and turned labels. */
export function AxisBarChart({ data, labels, maxY }: AxisBarChartProps) {
  const { grid, bars } = axisBars(data.map(axisEntryValue), maxY);
  const labelList = Array.isArray(labels) ? labels : [];
  const labelOf = (i: number) =>
    labelList.length > i ? (textField(labelList[i]) ?? '') : ownLabel(data[i]);
  return (
    <svg
      data-testid="chart-bar-grouped"
      width={320}
      height={250}
      viewBox="0 0 320 250"
      aria-hidden="true"
    >
      {grid.map((line, i) => (
        <g key={`grid-${i}`} data-testid="grid-line">
          <line
            x1={40}
            x2={320}
            y1={line.y}
            y2={line.y}
            stroke="rgba(0,0,0,0.12)"
            strokeWidth={1}
          />
          <text x={34} y={line.y + 3} textAnchor="end" fontSize={10} fill="#8E8E93">
            {line.label}
          </text>
        </g>
      ))}
      {bars.map((bar, i) => (
        <g key={i}>
          <rect
            data-testid="bar"
            x={bar.x}
            y={bar.y}
            width={bar.width}
            height={bar.height}
            rx={4}
            fill="#34C759"
          />
          <text
            data-testid="bar-label"
            x={bar.centre}
            y={214}
            textAnchor="end"
            fontSize={9}
            fill="#8E8E93"
            transform={`rotate(-28 ${bar.centre} 214)`}
          >
            {axisLabel(labelOf(i))}
          </text>
        </g>
      ))}
    </svg>
  );
}
