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
      className={`h-9 w-9 rounded-[10px] border border-[rgba(0,0,0,0.1)] bg-[rgba(0,0,0,0.06)] p-0 text-[20px] leading-none text-inherit ${
        disabled ? 'cursor-not-allowed opacity-30' : 'cursor-pointer'
      }`}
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
    <div data-control="stepper" onClick={stopAtControl} className={CONTROL_FONT}>
      {node.label !== undefined && node.label !== null && (
        <div className="mb-1.5 text-[13px] text-[rgba(0,0,0,0.7)]">{textOf(node.label)}</div>
      )}
      <div className="flex items-center gap-2">
        <StepButton
          glyph="−"
          disabled={value <= min}
          onStep={() => {
            move(-step);
          }}
        />
        <span
          data-part="value"
          className="inline-flex min-h-9 min-w-14 items-center justify-center text-[16px] font-bold"
          style={{ color }}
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
