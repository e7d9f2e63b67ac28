import { Search } from 'lucide-react';
import { useState, type KeyboardEvent } from 'react';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { controlWidth, FIELD_BODY } from './look';
import { pick, textOf } from './node-fields';
import { useControlTimer } from './useControlTimer';
import { useFocus } from './useFocus';

/** ms of quiet after the last change (or a clear) before a search field reports its text. */
export const SEARCH_DEBOUNCE_MS = 300;

/** A search field with a magnifier and, while it holds text, a clear button. */
export function SearchField({ node, widgetId }: ControlProps) {
  const [value, setValue] = useState(() => textOf(node.value));
  const [focused, focus] = useFocus();
  const restart = useControlTimer();

  const change = (text: string) => {
    setValue(text);
    restart(() => {
      sendControlAction(node, widgetId, 'search_changed', { value: text });
    }, SEARCH_DEBOUNCE_MS);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      sendControlAction(node, widgetId, 'search_submitted', { value: event.currentTarget.value });
    }
  };

  return (
    <div
      data-control="search"
      onClick={stopAtControl}
      // Its own height, even where a grid stretches it: the icons centre on the field.
      className="relative h-fit"
      style={{ width: controlWidth(node) }}
    >
      <Search
        size={16}
        color="rgba(0,0,0,0.4)"
        aria-hidden="true"
        className="pointer-events-none absolute top-1/2 left-3 [transform:translateY(-50%)]"
      />
      <input
        type="text"
        value={value}
        placeholder={textOf(pick(node, 'placeholder', 'hint'), 'Search...')}
        onChange={(e) => {
          change(e.target.value);
        }}
        onKeyDown={onKeyDown}
        {...focus}
        className={`${FIELD_BODY} w-full rounded-md pr-9 pl-[38px] ${
          focused ? 'border-blue' : 'border-[rgba(0,0,0,0.1)]'
        }`}
      />
      {value !== '' && (
        <button
          type="button"
          aria-label="Clear"
          data-part="clear"
          onClick={() => {
            change('');
          }}
          className="absolute top-1/2 right-2.5 h-5 w-5 cursor-pointer rounded-[10px] border-none bg-[rgba(0,0,0,0.15)] p-0 text-[11px] leading-5 text-[rgba(0,0,0,0.6)] [transform:translateY(-50%)]"
        >
          ✕
        </button>
      )}
    </div>
  );
}
