import { useState } from 'react';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { textOf } from './node-fields';

/** The label and the engine's colour well, a 32 px circle. */
export function ColorWell({ node, widgetId }: ControlProps) {
  const [value, setValue] = useState(() => textOf(node.value, CONTROL_BLUE));

  return (
    <div
      data-control="color"
      onClick={stopAtControl}
      className={`flex items-center gap-2.5 ${CONTROL_FONT}`}
    >
      {node.label !== undefined && node.label !== null && (
        <span className="text-[13px] text-[rgba(0,0,0,0.7)]">{textOf(node.label)}</span>
      )}
      <input
        type="color"
        value={value}
        onChange={(e) => {
          setValue(e.target.value);
          sendControlAction(node, widgetId, 'color_changed', { value: e.target.value });
        }}
        className="h-8 w-8 cursor-pointer overflow-hidden rounded-lg border-none bg-transparent p-0"
      />
    </div>
  );
}
