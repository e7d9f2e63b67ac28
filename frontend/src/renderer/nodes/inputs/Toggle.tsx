import { useState, type MouseEvent } from 'react';
import { toCssColor } from '../../colors';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_FONT } from './look';
import { textOf } from './node-fields';

/** A switch: its label and a 48 × 28 track whose knob slides over 0.2 s. */
export function Toggle({ node, widgetId }: ControlProps) {
  const [on, setOn] = useState(() => node.value === true || node.checked === true);
  const color = toCssColor(node.color, '#34C759');

  const onClick = (event: MouseEvent) => {
    stopAtControl(event);
    const next = !on;
    setOn(next);
    sendControlAction(node, widgetId, 'toggle_changed', { value: next });
  };

  return (
    <div
      data-control="toggle"
      role="switch"
      aria-checked={on}
      onClick={onClick}
      className={`flex cursor-pointer items-center justify-between gap-3 ${CONTROL_FONT}`}
    >
      {node.label !== undefined && node.label !== null && (
        <span className="text-[14px]">{textOf(node.label)}</span>
      )}
      <span
        data-part="track"
        className={`relative h-7 w-12 shrink-0 rounded-[14px] [transition:background_0.2s] ${
          on ? '' : 'bg-[rgba(0,0,0,0.15)]'
        }`}
        style={on ? { background: color } : undefined}
      >
        <span
          data-part="knob"
          className={`absolute top-[3px] h-[22px] w-[22px] rounded-[11px] bg-white shadow-[0_1px_3px_rgba(0,0,0,0.25)] [transition:left_0.2s] ${
            on ? 'left-[23px]' : 'left-[3px]'
          }`}
        />
      </span>
    </div>
  );
}
