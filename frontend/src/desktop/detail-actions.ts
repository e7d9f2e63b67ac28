import { apiFetch } from '../platform/api-fetch';
import { baseUrl } from '../platform/api-base';
import { desktopStore, selectWidget } from './desktop-store';
import { detailFor, replyBody } from './detail-view';

/** Opens the detail view of widget `id` of the current workspace, when its content has one. */
export function openDetailView(id: string): void {
  const state = desktopStore.get();
  const widget = state.workspaces[state.current]?.widgets.find((w) => w.id === id);
  const detail = widget ? detailFor(widget.content) : null;
  if (detail) desktopStore.set((s) => ({ ...s, detailView: detail }));
}

/**
 * Opens the detail view of a content that no widget holds (a catch-up card whose widget is
 * gone), when it has one.
 */
export function openDetailViewOf(content: unknown): void {
  const detail = detailFor(content);
  if (detail) desktopStore.set((s) => ({ ...s, detailView: detail }));
}

/** A tap on a widget's frame: the selection moves, then its detail view opens. */
export function tapWidget(id: string): void {
  selectWidget(id);
  openDetailView(id);
}

/** No detail view, no selection, every widget of the current workspace back in place. */
export function closeDetailView(): void {
  desktopStore.set((s) => ({
    ...s,
    detailView: null,
    selectedWidget: null,
    workspaces: s.workspaces.map((ws, index) =>
      index === s.current
        ? { ...ws, widgets: ws.widgets.map((w) => ({ ...w, slideOutX: 0 })) }
        : ws,
    ),
  }));
}

/**
 * Sends a typed reply to the email card `component`; the answer is not read.
 * A failure is logged and nothing else happens.
 */
export async function sendReply(
  component: Readonly<Record<string, unknown>>,
  text: string,
): Promise<void> {
  try {
    await apiFetch(`${baseUrl}/api/reply`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(replyBody(component, text)),
    });
  } catch (error) {
    console.error('Failed to send reply:', error);
  }
}
