import { useState } from 'react';
import { toCssColor } from '../../colors';
import { NamedIcon } from '../../icons/NamedIcon';
import { stopAtControl } from '../../ui-action';
import { chipTint, initialSelection, toggleChip } from './chip-selection';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { FieldLabel } from './FieldLabel';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { pick, textOf } from './node-fields';
import { readOptions } from './options';

/** Wrapping chips; the selection is reported in the order its values were added. */
export function Chips({ node, widgetId }: ControlProps) {
  const options = readOptions(pick(node, 'options', 'chips', 'children'), true);
  const multi = node.multiSelect !== false && node.multi !== false;
  const [selection, setSelection] = useState(() =>
    initialSelection(pick(node, 'value', 'selected'), (v) => textOf(v)),
  );
  const color = toCssColor(node.color, CONTROL_BLUE);

  return (
    <div data-control="chips" onClick={stopAtControl} className={CONTROL_FONT}>
      <FieldLabel text={node.label} gap={8} />
      <div className="flex flex-wrap gap-2">
        {options.map((option, index) => {
          const selected = selection.includes(option.value);
          return (
            <button
              key={index}
              type="button"
              aria-pressed={selected}
              onClick={() => {
                const next = toggleChip(selection, option.value, multi);
                setSelection(next);
                sendControlAction(node, widgetId, 'chip_changed', { value: next });
              }}
              className={`inline-flex cursor-pointer items-center gap-1.5 rounded-[20px] border-[1.5px] border-solid px-3.5 py-1.5 text-[13px] font-medium ${CONTROL_FONT} ${
                selected
                  ? ''
                  : 'border-[rgba(0,0,0,0.15)] bg-[rgba(0,0,0,0.05)] text-[rgba(0,0,0,0.7)]'
              }`}
              style={
                selected ? { borderColor: color, background: chipTint(color), color } : undefined
              }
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
