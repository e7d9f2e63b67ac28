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
      className="spin inline-block rounded-full border-solid border-[rgba(0,0,0,0.1)]"
      style={{ width: size, height: size, borderWidth: thickness, borderTopColor: color }}
    />
  );
}
