import { invoke, isInApp } from './bridge';

/**
 * Puts text on the clipboard. Inside the application a failure rejects with
 * the plugin's text; in a plain browser any failure is swallowed.
 */
export async function clipboardWrite(text: string): Promise<void> {
  if (isInApp()) {
    await invoke('plugin:clipboard-manager|write_text', { text });
    return;
  }
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // A browser without clipboard access: nothing to report to the user.
  }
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
