import { createStore } from '../lib/store';
import { layoutWidgets } from './grid-layout';
import { makeWidget } from './make-widget';
import type { Position, Widget, Workspace } from './records';

export interface DesktopState {
  workspaces: Workspace[];
  current: number;
  selectedWidget: string | null;
  /** The widget the tour points at: its frame glows. */
  highlightedWidget: string | null;
  /** The start-up intro runs; widgets made meanwhile stay hidden until it ends. */
  introActive: boolean;
}

const SLID_OUT = -1.5;

const freshWorkspaces = (): Workspace[] =>
  [0, 1, 2, 3].map((id) => ({
    id,
    name: `Desktop ${id + 1}`,
    widgets: [],
    stickies: [],
    windowCreationCount: 0,
  }));

export const desktopStore = createStore<DesktopState>({
  workspaces: freshWorkspaces(),
  current: 0,
  selectedWidget: null,
  highlightedWidget: null,
  introActive: false,
});

/** Back to four empty workspaces, starting on `initialWorkspace`. */
export function resetDesktop(initialWorkspace = 0): void {
  desktopStore.set({
    workspaces: freshWorkspaces(),
    current: initialWorkspace,
    selectedWidget: null,
    highlightedWidget: null,
    introActive: false,
  });
}

function updateCurrent(change: (widgets: Widget[], workspace: Workspace) => Partial<Workspace>) {
  desktopStore.set((state) => ({
    ...state,
    workspaces: state.workspaces.map((ws, index) =>
      index === state.current ? { ...ws, ...change(ws.widgets, ws) } : ws,
    ),
  }));
}

/** Makes a widget of `content` on the current workspace; returns its id. */
export function spawnWidget(title: string, content: unknown): string {
  const state = desktopStore.get();
  const workspace = state.workspaces[state.current];
  if (!workspace) {
    throw new Error(`no workspace ${state.current}`);
  }
  const widget = makeWidget(workspace, title, content, !state.introActive);
  updateCurrent((widgets) => ({
    widgets: [...widgets, widget],
    windowCreationCount: widget.animationIndex,
  }));
  return widget.id;
}

/** A tap: selects the widget and slides the others out; tapping the selected one brings all back. */
export function selectWidget(id: string): void {
  const again = desktopStore.get().selectedWidget === id;
  updateCurrent((widgets) => ({
    widgets: widgets.map((w) => ({ ...w, slideOutX: again || w.id === id ? 0 : SLID_OUT })),
  }));
  desktopStore.set((state) => ({ ...state, selectedWidget: again ? null : id }));
}

export function removeWidget(id: string): void {
  updateCurrent((widgets) => ({ widgets: widgets.filter((w) => w.id !== id) }));
}

/** The end of a drag; the next layout run places the widget on the grid again. */
export function moveWidget(id: string, position: Position): void {
  updateCurrent((widgets) => ({
    widgets: widgets.map((w) => (w.id === id ? { ...w, position } : w)),
  }));
}

/**
 * One layout run on the current workspace for a layer of `width` × `height`
 * logical px: every position is rewritten, a dragged widget's included.
 */
export function runLayout(width: number, height: number): void {
  const { introActive } = desktopStore.get();
  updateCurrent((widgets) => ({ widgets: layoutWidgets(widgets, width, height, introActive) }));
}

/** Makes the widget with `id` visible, on whichever workspace it is now. */
export function showWidget(id: string): void {
  desktopStore.set((state) => ({
    ...state,
    workspaces: state.workspaces.map((ws) =>
      ws.widgets.some((w) => w.id === id && !w.isVisible)
        ? { ...ws, widgets: ws.widgets.map((w) => (w.id === id ? { ...w, isVisible: true } : w)) }
        : ws,
    ),
  }));
}
