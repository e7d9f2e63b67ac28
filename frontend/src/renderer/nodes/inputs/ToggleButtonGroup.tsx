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
      style={{
        display: 'inline-flex',
        alignSelf: 'start',
        height: 'fit-content',
        border: '1px solid rgba(0,0,0,0.15)',
        borderRadius: 8,
        overflow: 'hidden',
      }}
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
            style={{
              padding: '6px 12px',
              fontSize: 13,
              fontFamily: CONTROL_FONT,
              border: 'none',
              borderLeft: index > 0 ? '1px solid rgba(0,0,0,0.15)' : 'none',
              cursor: 'pointer',
              background: selected ? 'rgba(0,0,0,0.15)' : 'transparent',
              color: selected ? '#fff' : 'rgba(0,0,0,0.6)',
            }}
          >
            {option.label}
          </button>
        );
      })}
    </div>
  );
}
