import { useState } from 'react';
import { stopAtControl } from '../../ui-action';
import { initialSelection, toggleChip } from './chip-selection';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_FONT } from './look';
import { textOf } from './node-fields';
import { readOptions } from './options';

/**
 * Joined buttons; with `multi` each toggles on its own (kept in the order
 * selected), otherwise a click selects that button alone.
 */
export function ToggleButtonGroup({ node, widgetId }: ControlProps) {
  const options = readOptions(node.options);
  const multi = node.multi === true;
  const [selection, setSelection] = useState(() => initialSelection(node.value, (v) => textOf(v)));

  return (
    <div
      data-control="toggle_button_group"
      onClick={stopAtControl}
      className="inline-flex h-fit [align-self:start] overflow-hidden rounded-sm border border-[rgba(0,0,0,0.15)]"
    >
      {options.map((option, index) => {
        const selected = selection.includes(option.value);
        return (
          <button
            key={index}
            type="button"
            aria-pressed={selected}
            onClick={() => {
              const next = multi ? toggleChip(selection, option.value, true) : [option.value];
              setSelection(next);
              sendControlAction(node, widgetId, 'toggle_group_changed', { value: next });
            }}
            className={`cursor-pointer px-3 py-1.5 text-[13px] ${CONTROL_FONT} ${
              index > 0 ? 'border-0 border-l border-solid border-[rgba(0,0,0,0.15)]' : 'border-none'
            } ${selected ? 'bg-[rgba(0,0,0,0.15)] text-white' : 'bg-transparent text-[rgba(0,0,0,0.6)]'}`}
          >
            {option.label}
          </button>
        );
      })}
    </div>
  );
}
