import { invoke, isInApp } from './bridge';

type WriteListener = (text: string) => void;
const writeListeners = new Set<WriteListener>();

/**
 * Calls `listener` with every text the interface puts on the clipboard (the
 * clipboard history records them). Returns the function that stops it.
 */
export function onClipboardWrite(listener: WriteListener): () => void {
  writeListeners.add(listener);
  return () => {
    writeListeners.delete(listener);
  };
}

function wrote(text: string): void {
  for (const listener of [...writeListeners]) {
    try {
      listener(text);
    } catch (error) {
      // One failing listener neither fails the write nor silences the others.
      console.error('[clipboard] write listener error:', error);
    }
  }
}

/**
 * Puts text on the clipboard and tells the write listeners. Inside the
 * application a failure rejects with the plugin's text and tells nobody; in a
 * plain browser any failure is swallowed.
 */
export async function clipboardWrite(text: string): Promise<void> {
  if (isInApp()) {
    await invoke('plugin:clipboard-manager|write_text', { text });
    wrote(text);
    return;
  }
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // A browser without clipboard access: nothing to report to the user.
    return;
  }
  wrote(text);
}

/**
 * Reads the clipboard's text; the empty text when it holds none. Inside the
 * application a failure rejects; in a plain browser it gives the empty text.
 */
export async function clipboardRead(): Promise<string> {
  if (isInApp()) {
    const text = await invoke('plugin:clipboard-manager|read_text');
    return typeof text === 'string' ? text : '';
  }
  try {
    return await navigator.clipboard.readText();
  } catch {
    return '';
  }
}
