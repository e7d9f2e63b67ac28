/** The chat's two remembered values in local storage; the speaker's is shared with the bar. */
export const DRAFT_KEY = 'tarni_chat_draft';
export { SPEAKER_KEY } from '../../desktop/chat-bar/desktop-voice';

export function readStorage(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Stores `value`, or removes the key for null. */
export function writeStorage(key: string, value: string | null): void {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
  } catch {
    // Storage refused (private mode, quota): the value lives for this view only.
  }
}
