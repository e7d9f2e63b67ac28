import { desktopStore, showWidget } from './desktop-store';

/** The pause before each widget of the current workspace shows at the end of the intro. */
const REVEAL_STEP_MS = 300;

/**
 * Ends the start-up intro: the hidden widgets of the current workspace show
 * one at a time in list order, each after a 300 ms pause; those of the other
 * workspaces show at once, since nothing would ever reveal them later (the
 * user may switch workspaces during the intro). Returns the function that
 * cancels the reveals still pending; the widgets they would show stay hidden.
 */
export function endIntro(): () => void {
  const state = desktopStore.get();
  const pending: string[] = [];
  state.workspaces.forEach((ws, index) => {
    for (const widget of ws.widgets) {
      if (widget.isVisible) continue;
      if (index === state.current) pending.push(widget.id);
      else showWidget(widget.id);
    }
  });
  desktopStore.set((s) => ({ ...s, introActive: false }));

  let timer: ReturnType<typeof setTimeout> | undefined;
  const step = () => {
    timer = setTimeout(() => {
      const id = pending.shift();
      if (id === undefined) return;
      showWidget(id);
      if (pending.length > 0) step();
    }, REVEAL_STEP_MS);
  };
  if (pending.length > 0) step();
  return () => {
    clearTimeout(timer);
  };
}
