export interface SpinningRingProps {
  /** Diameter in px. */
  size?: number;
  color?: string;
  /** Ring width in px. */
  thickness?: number;
}

/** The loading ring: a circle with one coloured quarter, turning (the page's `spin` keyframes). */
export function SpinningRing({ size = 24, color = '#007AFF', thickness = 2 }: SpinningRingProps) {
  return (
    <span
      role="progressbar"
      aria-label="Loading"
      className="spin"
      style={{
        display: 'inline-block',
        width: size,
        height: size,
        borderRadius: '50%',
        border: `${thickness}px solid rgba(0,0,0,0.1)`,
        borderTopColor: color,
      }}
    />
  );
}
