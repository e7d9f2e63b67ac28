import { isInApp } from '../platform/bridge';
import { closeDetailView } from './detail-actions';
import { desktopStore } from './desktop-store';
import { toggleSurface } from './surfaces';

/**
 * The blur layer's look where its blur cannot be drawn: the shell runs its page without
 * compositing, where a backdrop filter is not drawn at all, and a near-clear layer would
 * leave the desktop looking as if it still answered. Black at 20 %, as the detail views'
 * own backdrop, shows that something lies over it.
 */
export const UNBLURRED_TINT = 'rgba(0,0,0,0.2)';

/** Whether a backdrop blur is drawn: in a plain browser, not inside the shell. */
export const backdropBlurDrawn = (): boolean => !isInApp();

/**
 * Escape closes what the blur layer lies under: the detail view, else the chat or the
 * agents dashboard, the later raised first. True when it closed something.
 */
export function closeUnderBlur(): boolean {
  const { detailView, overlays, focusOrder } = desktopStore.get();
  if (detailView !== null) {
    closeDetailView();
    return true;
  }
  const open = (['revedEvev', 'agentsDashboard'] as const).filter((id) => overlays[id]);
  if (open.length === 0) return false;
  const top = [...open].sort((a, b) => focusOrder.indexOf(b) - focusOrder.indexOf(a))[0];
  if (top) toggleSurface(top);
  return top !== undefined;
}
