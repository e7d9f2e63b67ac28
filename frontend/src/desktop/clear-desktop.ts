import { desktopStore } from './desktop-store';

/** How long the widgets slide out before the workspace is emptied. */
export const CLEAR_SLIDE_MS = 600;

const SLID_OUT = -1.5;

/**
 * Clears the current workspace: every widget slides out, and 600 ms later those widgets are
 * removed. Answers that arrive within the 600 ms stay; the creation count is reset once the
 * workspace is empty. The workspace is the one current when the clearing starts: switching
 * within the 600 ms leaves the other workspace alone. An empty workspace resolves at once.
 */
export function clearDesktop(): Promise<void> {
  const { current, workspaces } = desktopStore.get();
  const leaving = new Set(workspaces[current]?.widgets.map((w) => w.id));
  if (leaving.size === 0) return Promise.resolve();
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
        selectedWidget:
          state.selectedWidget !== null && leaving.has(state.selectedWidget)
            ? null
            : state.selectedWidget,
        workspaces: state.workspaces.map((ws, index) => {
          if (index !== current) return ws;
          const widgets = ws.widgets.filter((w) => !leaving.has(w.id));
          return {
            ...ws,
            widgets,
            windowCreationCount: widgets.length === 0 ? 0 : ws.windowCreationCount,
          };
        }),
      }));
      resolve();
    }, CLEAR_SLIDE_MS);
  });
}
