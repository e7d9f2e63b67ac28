import { sparklinePaths } from './chart-geometry';

export interface SparklineProps {
  values: readonly number[];
  color: string;
  /** In px. */
  width: number;
  /** In px. */
  height: number;
}

/** A small line over a faint area; no values draw an empty box of the same size. */
export function Sparkline({ values, color, width, height }: SparklineProps) {
  const paths = sparklinePaths(values, width, height);
  return (
    <svg data-testid="sparkline" width={width} height={height} aria-hidden="true">
      {paths && (
        <>
          <path data-testid="sparkline-area" d={paths.area} fill={color} fillOpacity={0.1} />
          <path
            data-testid="sparkline-line"
            d={paths.line}
            fill="none"
            stroke={color}
            strokeWidth={2}
            strokeLinecap="round"
            strokeLinejoin="round"
          />
        </>
      )}
    </svg>
  );
}
