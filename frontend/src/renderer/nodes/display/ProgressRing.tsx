import { RING_BOX, RING_CENTRE } from '../looks';
import { RingDrawing } from '../RingDrawing';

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
  return (
    <div data-testid="progress-ring" className={RING_BOX} style={{ width: size, height: size }}>
      <RingDrawing
        size={size}
        strokeWidth={strokeWidth}
        fraction={fraction}
        color={color}
        track={{ color: 'rgba(0,0,0,0.1)' }}
        transition="stroke-dashoffset 0.5s"
        arcTestId="progress-ring-arc"
      />
      {showValue && (
        <div
          data-testid="progress-ring-value"
          className={`${RING_CENTRE} font-bold text-[rgba(0,0,0,0.9)]`}
          style={{ fontSize: size * 0.25 }}
        >
          {Math.round(fraction * 100)}%
        </div>
      )}
    </div>
  );
}
