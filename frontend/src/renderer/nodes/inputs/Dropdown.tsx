import { ChevronDown } from 'lucide-react';
import { useState } from 'react';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { FieldLabel } from './FieldLabel';
import { controlWidth, fieldClass } from './look';
import { pick, textOf } from './node-fields';
import { readOptions } from './options';
import { useFocus } from './useFocus';

/** A native selection list in the field look, with a chevron and an optional placeholder entry. */
export function Dropdown({ node, widgetId }: ControlProps) {
  const options = readOptions(node.options, true);
  const [value, setValue] = useState(() =>
    textOf(pick(node, 'value', 'defaultValue'), options[0]?.value ?? ''),
  );
  const [focused, focus] = useFocus();
  const placeholder = pick(node, 'placeholder');

  return (
    <div data-control="dropdown" onClick={stopAtControl} style={{ width: controlWidth(node) }}>
      <FieldLabel text={node.label} />
      <div className="relative">
        <select
          value={value}
          onChange={(e) => {
            setValue(e.target.value);
            sendControlAction(node, widgetId, 'dropdown_changed', { value: e.target.value });
          }}
          {...focus}
          className={`${fieldClass(focused)} w-full cursor-pointer appearance-none pr-9`}
        >
          {placeholder !== undefined && (
            <option value="" disabled>
              {textOf(placeholder)}
            </option>
          )}
          {options.map((option, index) => (
            <option key={index} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
        <ChevronDown
          size={14}
          color="rgba(0,0,0,0.5)"
          aria-hidden="true"
          className="pointer-events-none absolute top-1/2 right-3 [transform:translateY(-50%)]"
        />
      </div>
    </div>
  );
}
