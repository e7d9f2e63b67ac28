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
      style={{ display: 'flex', alignItems: 'center', gap: 10, fontFamily: CONTROL_FONT }}
    >
      <span
        role="checkbox"
        aria-checked={checked}
        data-part="box"
        onClick={onBox}
        style={{
          boxSizing: 'border-box',
          flexShrink: 0,
          width: 22,
          height: 22,
          borderRadius: 6,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          cursor: 'pointer',
          background: checked ? color : 'transparent',
          border: checked ? 'none' : '2px solid rgba(0,0,0,0.3)',
        }}
      >
        {checked && <Check size={14} color="#fff" strokeWidth={3} aria-hidden="true" />}
      </span>
      {label !== undefined && <span style={{ fontSize: 14 }}>{textOf(label)}</span>}
    </div>
  );
}
