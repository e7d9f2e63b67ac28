export interface ProgressBarProps {
  /** Percentage, within 0 and 100. */
  percent: number;
  color: string;
  indeterminate: boolean;
  /** In px. */
  height: number;
  label: string | undefined;
  width: number | string;
}

/**
 * A track with a bar of `percent` %, or, when indeterminate, a 30 % bar
 * sliding across it forever; the label line shows the rounded percentage
 * unless indeterminate.
 */
export function ProgressBar({
  percent,
  color,
  indeterminate,
  height,
  label,
  width,
}: ProgressBarProps) {
  return (
    <div data-testid="progress" className="box-border py-1" style={{ width }}>
      {label !== undefined && (
        <div className="mb-1.5 flex justify-between text-[13px] text-[rgba(0,0,0,0.7)]">
          <span>{label}</span>
          {!indeterminate && (
            <span data-testid="progress-percent" className="font-semibold">
              {Math.round(percent)}%
            </span>
          )}
        </div>
      )}
      <div
        className="overflow-hidden bg-[rgba(0,0,0,0.1)]"
        style={{ height, borderRadius: height / 2 }}
      >
        <div
          data-testid="progress-bar"
          style={{
            height: '100%',
            borderRadius: height / 2,
            backgroundColor: color,
            ...(indeterminate
              ? { width: '30%', animation: 'progress-slide 1.5s ease-in-out infinite' }
              : { width: `${percent}%`, transition: 'width 0.4s ease' }),
          }}
        />
      </div>
    </div>
  );
}
