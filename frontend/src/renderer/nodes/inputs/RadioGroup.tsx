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
    <div data-control="radio" onClick={stopAtControl} className={CONTROL_FONT}>
      <FieldLabel text={node.label} gap={2} />
      <div role="radiogroup" className={`flex gap-2.5 ${row ? 'flex-row' : 'flex-col'}`}>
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
              className="flex cursor-pointer items-center gap-2"
            >
              <span
                className={`flex h-[22px] w-[22px] shrink-0 items-center justify-center rounded-[11px] border-2 ${
                  selected ? '' : 'border-[rgba(0,0,0,0.3)]'
                }`}
                style={selected ? { borderColor: color } : undefined}
              >
                {selected && (
                  <span className="h-3 w-3 rounded-[6px]" style={{ backgroundColor: color }} />
                )}
              </span>
              <span className="text-[14px]">{option.label}</span>
            </div>
          );
        })}
      </div>
    </div>
  );
}
