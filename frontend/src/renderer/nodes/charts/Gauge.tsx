import { useEffect, useState } from 'react';
import { clamp } from '../field-text';
import { RING_BOX, RING_CENTRE } from '../looks';
import { RingDrawing } from '../RingDrawing';

export interface GaugeProps {
  value: number;
  max: number;
  label: string;
  color: string;
  /** In px; the drawing is size × size. */
  size: number;
}

const SWEEP_MS = 1000;

/**
 * An animated ring: the fraction value / max (max 0 counting as 1), swept in
 * from 0 over one second (ease-out cubic) on first drawing and whenever it
 * changes, with the value and the label in the middle. One animation frame
 * is pending at a time, and it is cancelled when the gauge goes away.
 */
export function Gauge({ value, max, label, color, size }: GaugeProps) {
  const fraction = clamp(value / (max === 0 ? 1 : max), 0, 1);
  const [shown, setShown] = useState(0);

  useEffect(() => {
    const start = performance.now();
    let frame = 0;
    const step = () => {
      const t = clamp((performance.now() - start) / SWEEP_MS, 0, 1);
      setShown(fraction * (1 - (1 - t) ** 3));
      frame = t < 1 ? requestAnimationFrame(step) : 0;
    };
    frame = requestAnimationFrame(step);
    return () => {
      cancelAnimationFrame(frame);
    };
  }, [fraction]);

  return (
    <div data-testid="gauge" className={RING_BOX} style={{ width: size, height: size }}>
      <RingDrawing
        size={size}
        strokeWidth={size * 0.08}
        fraction={shown}
        color={color}
        track={{ color, opacity: 0.2 }}
        arcTestId="gauge-arc"
      />
      <div className={`${RING_CENTRE} flex-col`}>
        <span
          data-testid="gauge-value"
          className="font-bold text-[rgba(0,0,0,0.87)]"
          style={{ fontSize: size * 0.25 }}
        >
          {Math.round(value)}
        </span>
        {label !== '' && (
          <span
            className="overflow-hidden text-ellipsis whitespace-nowrap text-[grey]"
            style={{ fontSize: size * 0.12, maxWidth: size }}
          >
            {label}
          </span>
        )}
      </div>
    </div>
  );
}
