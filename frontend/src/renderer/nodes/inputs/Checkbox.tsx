import { Check } from 'lucide-react';
import { useState, type MouseEvent } from 'react';
import { toCssColor } from '../../colors';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { pick, textOf } from './node-fields';

/** A 22 px box, filled with a tick when checked, and its label text beside it. */
export function Checkbox({ node, widgetId }: ControlProps) {
  const [checked, setChecked] = useState(() => node.value === true || node.checked === true);
  const color = toCssColor(node.color, CONTROL_BLUE);
  const label = pick(node, 'label', 'text');

  const onBox = (event: MouseEvent) => {
    stopAtControl(event);
    const next = !checked;
    setChecked(next);
    sendControlAction(node, widgetId, 'checkbox_changed', { value: next });
  };

  return (
    <div
      data-control="checkbox"
      onClick={stopAtControl}
      className={`flex items-center gap-2.5 ${CONTROL_FONT}`}
    >
      <span
        role="checkbox"
        aria-checked={checked}
        data-part="box"
        onClick={onBox}
        className={`flex h-[22px] w-[22px] shrink-0 cursor-pointer items-center justify-center rounded-[6px] ${
          checked ? 'border-none' : 'border-2 border-[rgba(0,0,0,0.3)] bg-transparent'
        }`}
        style={checked ? { background: color } : undefined}
      >
        {checked && <Check size={14} color="#fff" strokeWidth={3} aria-hidden="true" />}
      </span>
      {label !== undefined && <span className="text-[14px]">{textOf(label)}</span>}
    </div>
  );
}
