import { useState } from 'react';
import { toCssColor } from '../../colors';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { textOf } from './node-fields';
import { fractionOf, rangeOf } from './number-fields';

/** The indicator's turn in degrees: −135 at the minimum to +135 at the maximum. */
export function knobAngle(value: number, min: number, max: number): number {
  return fractionOf(value, min, max) * 270 - 135;
}

/** A round dial under an invisible range input that takes the pointer and the keys. */
export function Knob({ node, widgetId }: ControlProps) {
  const { min, max, step, value: initial } = rangeOf(node, { min: 0, max: 100 });
  const [value, setValue] = useState(initial);
  const color = toCssColor(node.color, CONTROL_BLUE);

  return (
    <div
      data-control="knob"
      onClick={stopAtControl}
      className={`inline-flex flex-col items-center gap-1.5 ${CONTROL_FONT}`}
    >
      <div className="relative h-[60px] w-[60px] rounded-full border-2 border-[rgba(0,0,0,0.1)] bg-[rgba(0,0,0,0.06)]">
        <span
          data-part="indicator"
          // Turned about the circle's centre, 24 px below the bar's top edge.
          className="absolute top-1 left-[calc(50%-2px)] h-5 w-1 origin-[2px_24px] rounded-[2px] [transition:transform_0.1s]"
          style={{
            backgroundColor: color,
            transform: `rotate(${knobAngle(value, min, max)}deg)`,
          }}
        />
        <input
          type="range"
          min={min}
          max={max}
          step={step}
          value={value}
          aria-label={textOf(node.label, 'Knob')}
          onChange={(e) => {
            const next = Number(e.target.value);
            setValue(next);
            sendControlAction(node, widgetId, 'knob_changed', { value: next });
          }}
          className="absolute inset-0 m-0 h-full w-full cursor-pointer opacity-0"
        />
      </div>
      {node.label !== undefined && node.label !== null && (
        <span className="text-[12px] text-[rgba(0,0,0,0.6)]">{textOf(node.label)}</span>
      )}
    </div>
  );
}
