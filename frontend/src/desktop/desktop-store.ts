import { createStore } from '../lib/store';
import { layoutWidgets, REFERENCE } from './grid-layout';
import { makeWidget } from './make-widget';
import type { Position, Widget, Workspace } from './records';
import type { DetailRecord } from './detail-view';
import { closedOverlays, type Overlays, type PreviewFile, type SurfaceId } from './surface-ids';

import type { SurfaceParams } from '../surfaces/surface-contract';

export type { SurfaceParams };

export interface DesktopState {
  workspaces: Workspace[];
  current: number;
  selectedWidget: string | null;
  /** The widget the tour points at: its frame glows. */
  highlightedWidget: string | null;
  /**
   * The start-up intro runs: true from the page's start until the intro ends,
   * once per page. Widgets made meanwhile stay hidden until it ends.
   */
  introActive: boolean;
  /** One open flag per surface. */
  overlays: Overlays;
  /** Per surface, the `params` of the agent command that last opened it. */
  openParams: Readonly<Partial<Record<SurfaceId, SurfaceParams>>>;
  /** Raised surfaces, the most recent last; it only grows and reorders. */
  focusOrder: readonly SurfaceId[];
  /** Open but not shown is minimised: kept alive, hidden. */
  terminalShown: boolean;
  fileExplorerShown: boolean;
  previewFiles: readonly PreviewFile[];
  /** The last MAP_INTENT payload, for the maps app. */
  mapsIntent: SurfaceParams | null;
  /** Every MAP_INTENT, in order, that came while the maps app was not mounted to hear it. */
  mapsEarlier: readonly SurfaceParams[];
  /** The modal view over the workspace opened by tapping a widget. */
  detailView: DetailRecord | null;
  /** The widget layer's logical size, where stickies are placed. */
  layerSize: { width: number; height: number };
}

const SLID_OUT = -1.5;
const WORKSPACE_COUNT = 4;

const freshWorkspaces = (): Workspace[] =>
  Array.from({ length: WORKSPACE_COUNT }, (_, id) => ({
    id,
    name: `Desktop ${id + 1}`,
    widgets: [],
    stickies: [],
    windowCreationCount: 0,
  }));

const freshDesktop = (current: number): DesktopState => ({
  workspaces: freshWorkspaces(),
  current,
  selectedWidget: null,
  highlightedWidget: null,
  introActive: true,
  overlays: closedOverlays(),
  openParams: {},
  focusOrder: [],
  terminalShown: false,
  fileExplorerShown: false,
  previewFiles: [],
  mapsIntent: null,
  mapsEarlier: [],
  detailView: null,
  layerSize: { ...REFERENCE },
});

export const desktopStore = createStore<DesktopState>(freshDesktop(0));

/** Back to four empty workspaces and every surface closed, starting on `initialWorkspace`. */
export function resetDesktop(initialWorkspace = 0): void {
  desktopStore.set(freshDesktop(initialWorkspace));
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

/** The widget the catch-up tour points at, or none. */
export function setHighlightedWidget(id: string | null): void {
  desktopStore.set((s) => ({ ...s, highlightedWidget: id }));
}

/** A tap: selects the widget and slides the others out; tapping the selected one brings all back. */
export function selectWidget(id: string): void {
  const again = desktopStore.get().selectedWidget === id;
  updateCurrent((widgets) => ({
    widgets: widgets.map((w) => ({ ...w, slideOutX: again || w.id === id ? 0 : SLID_OUT })),
  }));
  desktopStore.set((state) => ({ ...state, selectedWidget: again ? null : id }));
}

/**
 * Closes widget `id`. Closing the selected one ends the selection and its detail view and
 * brings the others back: they would otherwise stay slid out with nothing left to tap.
 */
export function removeWidget(id: string): void {
  const selected = desktopStore.get().selectedWidget === id;
  updateCurrent((widgets) => ({
    widgets: widgets
      .filter((w) => w.id !== id)
      .map((w) => (selected && w.slideOutX !== 0 ? { ...w, slideOutX: 0 } : w)),
  }));
  if (selected) desktopStore.set((state) => ({ ...state, selectedWidget: null, detailView: null }));
}

/** The end of a drag; the next layout run places the widget on the grid again. */
export function moveWidget(id: string, position: Position): void {
  updateCurrent((widgets) => ({
    widgets: widgets.map((w) => (w.id === id ? { ...w, position, centred: false } : w)),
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

/** Notes the widget layer's logical size when it changes. */
export function setLayerSize(width: number, height: number): void {
  const { layerSize } = desktopStore.get();
  if (layerSize.width === width && layerSize.height === height) return;
  desktopStore.set((state) => ({ ...state, layerSize: { width, height } }));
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

/** Shows workspace `index` (0 to 3); selection, detail view and surfaces stay as they are. */
export function switchWorkspace(index: number): void {
  if (!Number.isInteger(index) || index < 0 || index >= WORKSPACE_COUNT) return;
  desktopStore.set((state) => ({ ...state, current: index }));
}

/**
 * Moves the selected widget `step` workspaces over (nothing when none is
 * selected or the target lies outside 0 to 3): appended there in place, the
 * selection cleared, the widgets left behind brought back. The current
 * workspace stays.
 */
export function moveSelectedWidget(step: number): void {
  desktopStore.set((state) => {
    const target = state.current + step;
    const from = state.workspaces[state.current];
    const moving = from?.widgets.find((w) => w.id === state.selectedWidget);
    if (!moving || target < 0 || target >= WORKSPACE_COUNT) return state;
    return {
      ...state,
      selectedWidget: null,
      workspaces: state.workspaces.map((ws, index) => {
        if (index === state.current) {
          return {
            ...ws,
            widgets: ws.widgets.filter((w) => w !== moving).map((w) => ({ ...w, slideOutX: 0 })),
          };
        }
        if (index === target)
          return { ...ws, widgets: [...ws.widgets, { ...moving, slideOutX: 0 }] };
        return ws;
      }),
    };
  });
}
