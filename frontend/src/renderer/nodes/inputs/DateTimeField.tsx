import { useState } from 'react';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { FieldLabel } from './FieldLabel';
import { controlWidth, fieldClass } from './look';
import { textOf } from './node-fields';

export interface DateTimeFieldProps extends ControlProps {
  kind: 'date' | 'time';
}

/** The engine's own date or time field in the field look, its picker in the dark scheme. */
export function DateTimeField({ node, widgetId, kind }: DateTimeFieldProps) {
  const [value, setValue] = useState(() => textOf(node.value));
  const bounds =
    kind === 'date'
      ? {
          min: typeof node.min === 'string' ? node.min : undefined,
          max: typeof node.max === 'string' ? node.max : undefined,
        }
      : {};

  return (
    <div data-control={kind} onClick={stopAtControl} style={{ width: controlWidth(node) }}>
      <FieldLabel text={node.label} />
      <input
        type={kind}
        value={value}
        {...bounds}
        onChange={(e) => {
          setValue(e.target.value);
          sendControlAction(node, widgetId, `${kind}_changed`, { value: e.target.value });
        }}
        className={`${fieldClass()} w-full [color-scheme:dark]`}
      />
    </div>
  );
}
