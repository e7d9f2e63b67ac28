import { useState } from 'react';
import { toCssColor } from '../../colors';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { textOf } from './node-fields';
import { rangeOf } from './number-fields';

function StepButton({
  glyph,
  disabled,
  onStep,
}: {
  glyph: string;
  disabled: boolean;
  onStep: () => void;
}) {
  return (
    <button
      type="button"
      aria-disabled={disabled}
      disabled={disabled}
      onClick={onStep}
      style={{
        width: 36,
        height: 36,
        borderRadius: 10,
        border: '1px solid rgba(0,0,0,0.1)',
        background: 'rgba(0,0,0,0.06)',
        fontSize: 20,
        lineHeight: 1,
        padding: 0,
        color: 'inherit',
        cursor: disabled ? 'not-allowed' : 'pointer',
        opacity: disabled ? 0.3 : 1,
      }}
    >
      {glyph}
    </button>
  );
}

/** "−", the value with its suffix, "+": one step at a time, kept within min and max. */
export function Stepper({ node, widgetId }: ControlProps) {
  const { min, max, step, value: initial } = rangeOf(node, { min: 0, max: 999 });
  const [value, setValue] = useState(initial);
  const color = toCssColor(node.color, CONTROL_BLUE);

  const move = (by: number) => {
    const next = Math.min(max, Math.max(min, value + by));
    setValue(next);
    sendControlAction(node, widgetId, 'stepper_changed', { value: next });
  };

  return (
    <div data-control="stepper" onClick={stopAtControl} style={{ fontFamily: CONTROL_FONT }}>
      {node.label !== undefined && node.label !== null && (
        <div style={{ fontSize: 13, color: 'rgba(0,0,0,0.7)', marginBottom: 6 }}>
          {textOf(node.label)}
        </div>
      )}
      <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
        <StepButton
          glyph="−"
          disabled={value <= min}
          onStep={() => {
            move(-step);
          }}
        />
        <span
          data-part="value"
          style={{
            minWidth: 56,
            minHeight: 36,
            display: 'inline-flex',
            alignItems: 'center',
            justifyContent: 'center',
            fontSize: 16,
            fontWeight: 700,
            color,
          }}
        >
          {`${value}${textOf(node.suffix)}`}
        </span>
        <StepButton
          glyph="+"
          disabled={value >= max}
          onStep={() => {
            move(step);
          }}
        />
      </div>
    </div>
  );
}
