import { desktopStore } from './desktop-store';

/** How long the widgets slide out before the workspace is emptied. */
export const CLEAR_SLIDE_MS = 600;

const SLID_OUT = -1.5;

/**
 * Clears the current workspace: every widget slides out, and 600 ms later its
 * widget list is emptied and its creation count reset. The workspace is the
 * one current when the clearing starts: switching within the 600 ms leaves the
 * other workspace alone. An empty workspace resolves at once.
 */
export function clearDesktop(): Promise<void> {
  const { current, workspaces } = desktopStore.get();
  if ((workspaces[current]?.widgets.length ?? 0) === 0) return Promise.resolve();
  desktopStore.set((state) => ({
    ...state,
    workspaces: state.workspaces.map((ws, index) =>
      index === current
        ? { ...ws, widgets: ws.widgets.map((w) => ({ ...w, slideOutX: SLID_OUT })) }
        : ws,
    ),
  }));
  return new Promise((resolve) => {
    setTimeout(() => {
      desktopStore.set((state) => ({
        ...state,
        workspaces: state.workspaces.map((ws, index) =>
          index === current ? { ...ws, widgets: [], windowCreationCount: 0 } : ws,
        ),
      }));
      resolve();
    }, CLEAR_SLIDE_MS);
  });
}
