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
      style={{ fontFamily: CONTROL_FONT, width: controlWidth(node) }}
    >
      <FieldLabel text={node.label} gap={8} />
      <div
        style={{
          display: 'inline-flex',
          background: 'rgba(0,0,0,0.06)',
          borderRadius: 10,
          padding: 3,
          gap: 2,
        }}
      >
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
              style={{
                display: 'inline-flex',
                alignItems: 'center',
                gap: 6,
                padding: '8px 18px',
                borderRadius: 8,
                border: 'none',
                fontFamily: CONTROL_FONT,
                fontSize: 13,
                cursor: 'pointer',
                background: selected ? color : 'transparent',
                color: selected ? '#fff' : 'rgba(0,0,0,0.6)',
                fontWeight: selected ? 600 : 400,
                boxShadow: selected ? '0 2px 8px rgba(0,0,0,0.2)' : 'none',
              }}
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
