import { useEffect, useRef, useState } from 'react';
import { ListeningControl } from './listening-control';

// Only one dictation field listens at a time: the one that starts takes the
// microphone from the one before.
let owner: ListeningControl | null = null;

export interface Dictation {
  listening: boolean;
  toggle: () => void;
}

/**
 * A text field's microphone: each utterance heard while it listens goes to `onText`
 * (trimmed, never blank); a failed start or a voice error goes to `onError`.
 */
export function useDictation(
  onText: (text: string) => void,
  onError: (text: string) => void,
): Dictation {
  const [listening, setListening] = useState(false);
  const handlers = useRef({ onText, onError });
  useEffect(() => {
    handlers.current = { onText, onError };
  });
  const control = useRef<ListeningControl | null>(null);

  useEffect(() => {
    const made = new ListeningControl({
      showListening: setListening,
      showError: (text) => {
        handlers.current.onError(text);
      },
      onUtterance: (raw) => {
        const text = raw.trim();
        if (text !== '') handlers.current.onText(text);
      },
    });
    control.current = made;
    made.attach();
    return () => {
      if (owner === made) owner = null;
      made.dispose();
      if (control.current === made) control.current = null;
    };
  }, []);

  const toggle = () => {
    const mine = control.current;
    if (!mine) return;
    if (mine.isListening) {
      mine.stop();
      return;
    }
    void mine.start().then((started) => {
      if (!started) return;
      // The recogniser is shared: the field before keeps no claim on it, and its release
      // must not stop the session that now belongs to this one.
      if (owner && owner !== mine) owner.release(false);
      owner = mine;
    });
  };

  return { listening, toggle };
}
