import { cutText } from '../lib/cut-text';
import { SIM_ERROR_REPEAT_MS, SIM_ERROR_TEXT_LIMIT } from './sim-limits';

type SimErrorListener = (text: string) => void;

// One channel for the whole interface: a failure of any simulation view, on the desktop or in
// the Studio, reaches every listener.
const listeners = new Set<SimErrorListener>();
let lastText = '';
let lastTime = 0; // ms since the epoch

function textOf(message: unknown): string {
  if (message === undefined || message === null) {
    return '';
  }
  try {
    // Whatever the value's own text is, even "[object Object]": the report says what came.
    // eslint-disable-next-line @typescript-eslint/no-base-to-string
    return String(message);
  } catch {
    // An object whose conversion throws says nothing readable.
    return '';
  }
}

/**
 * Hands a compile or run failure of simulation code to every listener, as text cut to 500
 * characters. An empty text is ignored, and so is the text just reported if it comes again
 * within 2 s (code failing every frame is one failure). A listener that throws is passed over;
 * this never throws to its caller.
 */
export function reportSimError(message: unknown): void {
  const text = cutText(textOf(message), SIM_ERROR_TEXT_LIMIT);
  if (text === '') {
    return;
  }
  const now = Date.now();
  if (text === lastText && now - lastTime < SIM_ERROR_REPEAT_MS) {
    return;
  }
  lastText = text;
  lastTime = now;
  for (const listener of [...listeners]) {
    try {
      listener(text);
    } catch {
      // One broken reader must not keep the report from the others.
    }
  }
}

/** Adds `listener` to the channel; returns the function that removes it. */
export function onSimError(listener: SimErrorListener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
