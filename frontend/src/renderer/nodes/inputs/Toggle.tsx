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
      style={{
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'space-between',
        gap: 12,
        cursor: 'pointer',
        fontFamily: CONTROL_FONT,
      }}
    >
      {node.label !== undefined && node.label !== null && (
        <span style={{ fontSize: 14 }}>{textOf(node.label)}</span>
      )}
      <span
        data-part="track"
        style={{
          position: 'relative',
          flexShrink: 0,
          width: 48,
          height: 28,
          borderRadius: 14,
          background: on ? color : 'rgba(0,0,0,0.15)',
          transition: 'background 0.2s',
        }}
      >
        <span
          data-part="knob"
          style={{
            position: 'absolute',
            top: 3,
            left: on ? 23 : 3,
            width: 22,
            height: 22,
            borderRadius: 11,
            background: '#fff',
            boxShadow: '0 1px 3px rgba(0,0,0,0.25)',
            transition: 'left 0.2s',
          }}
        />
      </span>
    </div>
  );
}
