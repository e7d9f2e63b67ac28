import { Search } from 'lucide-react';
import { useState, type KeyboardEvent } from 'react';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { controlWidth, fieldStyle } from './look';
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
      style={{ position: 'relative', width: controlWidth(node), height: 'fit-content' }}
    >
      <Search
        size={16}
        color="rgba(0,0,0,0.4)"
        aria-hidden="true"
        style={{
          position: 'absolute',
          left: 12,
          top: '50%',
          transform: 'translateY(-50%)',
          pointerEvents: 'none',
        }}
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
        style={{
          ...fieldStyle(focused),
          width: '100%',
          borderRadius: 12,
          border: `1.5px solid ${focused ? '#007AFF' : 'rgba(0,0,0,0.1)'}`,
          paddingLeft: 38,
          paddingRight: 36,
        }}
      />
      {value !== '' && (
        <button
          type="button"
          aria-label="Clear"
          data-part="clear"
          onClick={() => {
            change('');
          }}
          style={{
            position: 'absolute',
            right: 10,
            top: '50%',
            transform: 'translateY(-50%)',
            width: 20,
            height: 20,
            borderRadius: 10,
            border: 'none',
            padding: 0,
            background: 'rgba(0,0,0,0.15)',
            color: 'rgba(0,0,0,0.6)',
            fontSize: 11,
            lineHeight: '20px',
            cursor: 'pointer',
          }}
        >
          ✕
        </button>
      )}
    </div>
  );
}
