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
      style={{
        display: 'inline-flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 6,
        fontFamily: CONTROL_FONT,
      }}
    >
      <div
        style={{
          position: 'relative',
          boxSizing: 'border-box',
          width: 60,
          height: 60,
          borderRadius: '50%',
          background: 'rgba(0,0,0,0.06)',
          border: '2px solid rgba(0,0,0,0.1)',
        }}
      >
        <span
          data-part="indicator"
          style={{
            position: 'absolute',
            left: 'calc(50% - 2px)',
            top: 4,
            width: 4,
            height: 20,
            borderRadius: 2,
            backgroundColor: color,
            // Turned about the circle's centre, 24 px below the bar's top edge.
            transformOrigin: '2px 24px',
            transform: `rotate(${knobAngle(value, min, max)}deg)`,
            transition: 'transform 0.1s',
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
          style={{
            position: 'absolute',
            inset: 0,
            width: '100%',
            height: '100%',
            margin: 0,
            opacity: 0,
            cursor: 'pointer',
          }}
        />
      </div>
      {node.label !== undefined && node.label !== null && (
        <span style={{ fontSize: 12, color: 'rgba(0,0,0,0.6)' }}>{textOf(node.label)}</span>
      )}
    </div>
  );
}
