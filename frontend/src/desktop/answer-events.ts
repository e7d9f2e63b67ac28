import { withChat } from './chat-handle';
import { desktopStore, type SurfaceParams } from './desktop-store';
import { raiseSurface, setSurfaceOpen } from './surfaces';

/** How long after the chat opens the agent's message is handed to it. */
const CHAT_RESPONSE_DELAY_MS = 100;

/** Intents kept for a maps app still loading; a flood beyond it drops the oldest. */
const MAX_EARLIER_INTENTS = 100;

let mapsListening = false;

/**
 * The maps app, once mounted, hears MAP_INTENT itself: it takes the intents
 * that came before (the last of them is the kept payload) and the desktop
 * stops keeping them. Returns the function the app calls when it goes.
 */
export function claimMapIntents(): () => void {
  mapsListening = true;
  desktopStore.set((s) => ({ ...s, mapsEarlier: [] }));
  return () => {
    mapsListening = false;
  };
}

/**
 * MAP_INTENT: the payload is kept for the maps app, which opens (when closed)
 * and comes forward. While the app is not mounted (its code still loading),
 * every payload is kept in order, so none is lost before it can listen.
 */
export function showMapIntent(payload: SurfaceParams): void {
  desktopStore.set((s) => ({
    ...s,
    mapsIntent: payload,
    mapsEarlier: mapsListening
      ? s.mapsEarlier
      : [...(s.overlays.agentMap ? s.mapsEarlier : []), payload].slice(-MAX_EARLIER_INTENTS),
  }));
  if (!desktopStore.get().overlays.agentMap) setSurfaceOpen('agentMap', true);
  raiseSurface('agentMap');
}

/** WIDGET_REPAIRED: the widget `id` of the current workspace gets `data` as its whole content. */
export function repairWidget(id: unknown, data: unknown): void {
  if (typeof id !== 'string' || data === undefined || data === null) return;
  desktopStore.set((s) => ({
    ...s,
    workspaces: s.workspaces.map((ws, index) =>
      index === s.current && ws.widgets.some((w) => w.id === id)
        ? { ...ws, widgets: ws.widgets.map((w) => (w.id === id ? { ...w, content: data } : w)) }
        : ws,
    ),
  }));
}

/** CHAT_RESPONSE: the chat opens, and a moment later shows the agent's message. */
export function showChatResponse(content: unknown, component: unknown): void {
  setSurfaceOpen('revedEvev', true);
  const text = typeof content === 'string' ? content : '';
  const attached = component ?? null;
  setTimeout(() => {
    withChat((chat) => {
      chat.addAssistantMessage(text, attached);
    });
  }, CHAT_RESPONSE_DELAY_MS);
}
