export interface RingDrawingProps {
  /** In px; the drawing is size × size. */
  size: number;
  /** In px. */
  strokeWidth: number;
  /** The filled share of the ring, within 0 and 1. */
  fraction: number;
  color: string;
  /** The full circle under the arc. */
  track: { color: string; opacity?: number };
  /** A CSS transition of the arc's dash offset; none when absent. */
  transition?: string;
  /** Marks the arc for tests. */
  arcTestId: string;
}

/**
 * A ring filled from the top clockwise: a full circle with, on it, an arc of
 * `fraction` of the circumference with round ends.
 */
export function RingDrawing({
  size,
  strokeWidth,
  fraction,
  color,
  track,
  transition,
  arcTestId,
}: RingDrawingProps) {
  const radius = (size - strokeWidth) / 2;
  const circumference = 2 * Math.PI * radius;
  const centre = size / 2;
  return (
    <svg width={size} height={size} className="[transform:rotate(-90deg)]" aria-hidden="true">
      <circle
        cx={centre}
        cy={centre}
        r={radius}
        fill="none"
        stroke={track.color}
        strokeOpacity={track.opacity}
        strokeWidth={strokeWidth}
      />
      <circle
        data-testid={arcTestId}
        cx={centre}
        cy={centre}
        r={radius}
        fill="none"
        stroke={color}
        strokeWidth={strokeWidth}
        strokeLinecap="round"
        strokeDasharray={circumference}
        strokeDashoffset={circumference * (1 - fraction)}
        style={transition === undefined ? undefined : { transition }}
      />
    </svg>
  );
}
