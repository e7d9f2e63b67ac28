export interface ProgressRingProps {
  /** Within 0 and 1. */
  fraction: number;
  /** In px; the ring is size × size. */
  size: number;
  strokeWidth: number;
  color: string;
  showValue: boolean;
}

/** A ring filled from the top by `fraction`, with the rounded percentage in its middle. */
export function ProgressRing({ fraction, size, strokeWidth, color, showValue }: ProgressRingProps) {
  const radius = (size - strokeWidth) / 2;
  const circumference = 2 * Math.PI * radius;
  const centre = size / 2;
  return (
    <div
      data-testid="progress-ring"
      style={{ position: 'relative', width: size, height: size, display: 'inline-block' }}
    >
      <svg width={size} height={size} style={{ transform: 'rotate(-90deg)' }} aria-hidden="true">
        <circle
          cx={centre}
          cy={centre}
          r={radius}
          fill="none"
          stroke="rgba(0,0,0,0.1)"
          strokeWidth={strokeWidth}
        />
        <circle
          data-testid="progress-ring-arc"
          cx={centre}
          cy={centre}
          r={radius}
          fill="none"
          stroke={color}
          strokeWidth={strokeWidth}
          strokeLinecap="round"
          strokeDasharray={circumference}
          strokeDashoffset={circumference * (1 - fraction)}
          style={{ transition: 'stroke-dashoffset 0.5s' }}
        />
      </svg>
      {showValue && (
        <div
          data-testid="progress-ring-value"
          style={{
            position: 'absolute',
            inset: 0,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            fontWeight: 'bold',
            fontSize: size * 0.25,
            color: 'rgba(0,0,0,0.9)',
          }}
        >
          {Math.round(fraction * 100)}%
        </div>
      )}
    </div>
  );
}
