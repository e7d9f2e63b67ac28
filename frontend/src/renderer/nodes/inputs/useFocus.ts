import { useState } from 'react';

/** Whether the field has the focus (its border turns blue), and the handlers to spread on it. */
export function useFocus(): [boolean, { onFocus: () => void; onBlur: () => void }] {
  const [focused, setFocused] = useState(false);
  return [
    focused,
    {
      onFocus: () => {
        setFocused(true);
      },
      onBlur: () => {
        setFocused(false);
      },
    },
  ];
}
