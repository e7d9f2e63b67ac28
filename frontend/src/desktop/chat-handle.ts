import type { ChatHandle } from '../surfaces/surface-contract';

export type { ChatHandle };

type ChatCall = (chat: ChatHandle) => void;

/** Calls made before the chat registered wait here, in order; a bound keeps a flood harmless. */
const MAX_WAITING_CALLS = 64;

let handle: ChatHandle | null = null;
let waiting: ChatCall[] = [];

/**
 * The chat view registers its handle when it mounts; the calls that waited
 * for it run at once, in order. Returns the function that unregisters it.
 */
export function registerChatHandle(chat: ChatHandle): () => void {
  handle = chat;
  const queued = waiting;
  waiting = [];
  for (const call of queued) call(chat);
  return () => {
    if (handle === chat) handle = null;
  };
}

/** Runs `call` on the chat now, or once it registers; beyond the bound the oldest is dropped. */
export function withChat(call: ChatCall): void {
  if (handle) {
    call(handle);
    return;
  }
  waiting.push(call);
  if (waiting.length > MAX_WAITING_CALLS) waiting.shift();
}

/** Forgets the handle and every waiting call (tests, and a desktop that unmounts). */
export function resetChatHandle(): void {
  handle = null;
  waiting = [];
}
