import { useState, type KeyboardEvent } from 'react';
import { toNumber } from '../../fields';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { controlWidth, fieldClass } from './look';
import { pick, textOf } from './node-fields';
import { useControlTimer } from './useControlTimer';
import { useFocus } from './useFocus';

/** ms of quiet after the last change before a text field reports its text. */
export const TEXT_DEBOUNCE_MS = 400;

/** A one-line, multi-line or hidden text field; reports its text once typing pauses. */
export function TextField({ node, widgetId }: ControlProps) {
  const [value, setValue] = useState(() => textOf(pick(node, 'value', 'defaultValue')));
  const [focused, focus] = useFocus();
  const restart = useControlTimer();
  const maxLines = toNumber(node.maxLines);
  const multiline = node.multiline === true || (maxLines ?? 0) > 1;
  const placeholder = textOf(pick(node, 'placeholder', 'hint'));

  const change = (text: string) => {
    setValue(text);
    restart(() => {
      sendControlAction(node, widgetId, 'text_changed', { value: text });
    }, TEXT_DEBOUNCE_MS);
  };
  const look = fieldClass(focused);
  const style = { width: controlWidth(node) };

  if (multiline) {
    return (
      <textarea
        data-control="text_field"
        value={value}
        placeholder={placeholder}
        rows={maxLines !== undefined && maxLines > 1 ? maxLines : 3}
        onChange={(e) => {
          change(e.target.value);
        }}
        onClick={stopAtControl}
        className={`${look} resize-y`}
        style={style}
        {...focus}
      />
    );
  }
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    // The submit goes first; a change still pending fires after it. Inside a
    // form the default action stays, so Enter also submits the form.
    if (event.key === 'Enter') {
      sendControlAction(node, widgetId, 'text_submitted', { value: event.currentTarget.value });
    }
  };
  return (
    <input
      data-control="text_field"
      type={node.obscure === true || node.password === true ? 'password' : 'text'}
      value={value}
      placeholder={placeholder}
      onChange={(e) => {
        change(e.target.value);
      }}
      onKeyDown={onKeyDown}
      onClick={stopAtControl}
      className={look}
      style={style}
      {...focus}
    />
  );
}
