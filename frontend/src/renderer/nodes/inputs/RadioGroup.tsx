import { useState } from 'react';
import { toCssColor } from '../../colors';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { FieldLabel } from './FieldLabel';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { pick, textOf } from './node-fields';
import { readOptions } from './options';

/** One ring per option, the selected one holding a dot; in a row or a column. */
export function RadioGroup({ node, widgetId }: ControlProps) {
  const options = readOptions(node.options);
  const [value, setValue] = useState(() =>
    textOf(pick(node, 'value', 'defaultValue'), options[0]?.value ?? ''),
  );
  const color = toCssColor(node.color, CONTROL_BLUE);
  const row = node.direction === 'horizontal';

  return (
    <div data-control="radio" onClick={stopAtControl} style={{ fontFamily: CONTROL_FONT }}>
      <FieldLabel text={node.label} gap={2} />
      <div
        role="radiogroup"
        style={{ display: 'flex', flexDirection: row ? 'row' : 'column', gap: 10 }}
      >
        {options.map((option, index) => {
          const selected = option.value === value;
          return (
            <div
              key={index}
              role="radio"
              aria-checked={selected}
              onClick={() => {
                setValue(option.value);
                sendControlAction(node, widgetId, 'radio_changed', { value: option.value });
              }}
              style={{ display: 'flex', alignItems: 'center', gap: 8, cursor: 'pointer' }}
            >
              <span
                style={{
                  boxSizing: 'border-box',
                  width: 22,
                  height: 22,
                  borderRadius: 11,
                  border: `2px solid ${selected ? color : 'rgba(0,0,0,0.3)'}`,
                  display: 'flex',
                  alignItems: 'center',
                  justifyContent: 'center',
                  flexShrink: 0,
                }}
              >
                {selected && (
                  <span
                    style={{ width: 12, height: 12, borderRadius: 6, backgroundColor: color }}
                  />
                )}
              </span>
              <span style={{ fontSize: 14 }}>{option.label}</span>
            </div>
          );
        })}
      </div>
    </div>
  );
}
