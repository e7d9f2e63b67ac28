import { useState } from 'react';
import { toCssColor } from '../../colors';
import { NamedIcon } from '../../icons/NamedIcon';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { FieldLabel } from './FieldLabel';
import { CONTROL_BLUE, CONTROL_FONT, controlWidth } from './look';
import { pick, textOf } from './node-fields';
import { readOptions } from './options';

/** A pill of segments, the selected one filled in the colour. */
export function SegmentedControl({ node, widgetId }: ControlProps) {
  const options = readOptions(pick(node, 'options', 'segments'));
  const [value, setValue] = useState(() =>
    textOf(pick(node, 'value', 'defaultValue'), options[0]?.value ?? ''),
  );
  const color = toCssColor(node.color, CONTROL_BLUE);

  return (
    <div
      data-control="segmented"
      onClick={stopAtControl}
      className={CONTROL_FONT}
      style={{ width: controlWidth(node) }}
    >
      <FieldLabel text={node.label} gap={8} />
      <div className="inline-flex gap-0.5 rounded-[10px] bg-[rgba(0,0,0,0.06)] p-[3px]">
        {options.map((option, index) => {
          const selected = option.value === value;
          return (
            <button
              key={index}
              type="button"
              aria-pressed={selected}
              onClick={() => {
                setValue(option.value);
                sendControlAction(node, widgetId, 'segment_changed', {
                  value: option.value,
                  index,
                });
              }}
              className={`inline-flex cursor-pointer items-center gap-1.5 rounded-sm border-none px-[18px] py-2 text-[13px] ${CONTROL_FONT} ${
                selected
                  ? 'font-semibold text-white shadow-[0_2px_8px_rgba(0,0,0,0.2)]'
                  : 'bg-transparent font-normal text-[rgba(0,0,0,0.6)]'
              }`}
              style={selected ? { background: color } : undefined}
            >
              {option.icon !== undefined && option.icon !== null && (
                <NamedIcon name={option.icon} size={14} color="currentColor" />
              )}
              {option.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}
