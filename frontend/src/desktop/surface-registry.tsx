import type { ComponentType } from 'react';
import type {
  BaseSurfaceProps,
  SurfaceId,
  SurfaceInputsMap,
  SurfaceProps,
} from '../surfaces/surface-contract';
import { registerChatHandle } from './chat-handle';
import type { DesktopState, SurfaceParams } from './desktop-store';
import {
  browserSuppressed,
  codeStudioInputs,
  explorerActions,
  launchInternal,
} from './surface-inputs';
import {
  closeAllPreviews,
  closeMinimisable,
  closePreviewTab,
  minimizeSurface,
  type Minimisable,
  raiseSurface,
  setSurfaceOpen,
  surfaceLayer,
  toggleSurface,
} from './surfaces';
import {
  BrowserCover,
  ChatCover,
  CodeStudioCover,
  MapsCover,
  SimulationStudioCover,
  TerminalCover,
} from './SurfaceCovers';
import { firstRunStore } from '../first-run/first-run-store';
import { claimMapIntents } from './answer-events';
import { lazySurface } from '../ui/lazy-surface';

export type { SurfaceProps } from '../surfaces/surface-contract';

/** Where a surface stacks: a raisable band above its base, or a fixed level of its own. */
export type SurfaceStacking = { raisable: true; base: number } | { raisable: false; level: number };

/**
 * Where a surface is drawn: the surface layer above the desktop frame; inside
 * the scaled widget layer (the chat and the agents dashboard); or below the
 * desktop frame, always mounted (the notification center).
 */
export type SurfacePlacement = 'surfaceLayer' | 'widgetLayer' | 'belowFrame';

/** What a row's `inputs` gives: the surface's own props, and a close of its own where it differs. */
export type SurfaceInputs<K extends SurfaceId> = SurfaceInputsMap[K] &
  Partial<Pick<BaseSurfaceProps, 'onClose'>>;

export interface SurfaceRow<K extends SurfaceId> {
  stacking: SurfaceStacking;
  placement: SurfacePlacement;
  /** The surface's props from the desktop's state; callbacks are stable functions. */
  inputs: (state: DesktopState) => SurfaceInputs<K>;
  /**
   * The open parameters that identify what the surface shows: when they
   * change, the surface is created anew.
   */
  identity?: (params: SurfaceParams | undefined) => string;
  /** Minimising hides the surface but keeps it alive; a press anywhere in its holder raises it. */
  minimisable: boolean;
  /** Drawn only while this holds as well as its open flag. */
  drawnWhile?: (state: DesktopState) => boolean;
  /** How many entries the surface holds; its holder carries the count. */
  entries?: (state: DesktopState) => number;
  /** The desktop draws a close button of its own beside the surface. */
  desktopCloseButton?: boolean;
  /** The surface's component; none draws its empty holder. */
  component?: ComponentType<SurfaceProps<K>>;
}

export type SurfaceRows = { readonly [K in SurfaceId]: SurfaceRow<K> };

const param =
  (...keys: string[]) =>
  (params: SurfaceParams | undefined) =>
    JSON.stringify(keys.map((key) => params?.[key] ?? null));

const text = (value: unknown) => (typeof value === 'string' ? value : undefined);
const none = () => ({});

const fixed = (level: number): SurfaceStacking => ({ raisable: false, level });
const band = (base: number): SurfaceStacking => ({ raisable: true, base });

// The panels' own levels: the launcher, Control Center, clipboard history and
// screenshot tool sit at 25, the power menu's blurred layer at 30.
const PANEL_LEVEL = 25;
const POWER_MENU_LEVEL = 30;
// Inside the widget layer, above the widgets and the chat bar.
const CHAT_LEVEL = 20;
const AGENTS_LEVEL = 21;
// The notification center covers everything while open.
const NOTIFICATIONS_LEVEL = 9999;

const closeCenter = () => {
  setSurfaceOpen('notificationDashboard', false);
};
const minimizeTerminal = () => {
  minimizeSurface('terminal');
};
const minimizeExplorer = () => {
  minimizeSurface('fileExplorer');
};

/**
 * One row per surface. The surface layer draws its rows in this order
 * (Control Center to file explorer); a surface issue sets its row's
 * `component` and, if it needs more, widens its props in the contract.
 */
export const SURFACE_ROWS: SurfaceRows = {
  revedEvev: {
    stacking: fixed(CHAT_LEVEL),
    placement: 'widgetLayer',
    inputs: () => ({ registerHandle: registerChatHandle }),
    minimisable: false,
    component: lazySurface(() => import('../surfaces/revedEvev/RevedEvevSurface'), <ChatCover />),
  },
  agentsDashboard: {
    stacking: fixed(AGENTS_LEVEL),
    placement: 'widgetLayer',
    inputs: (state) => ({ initialTab: text(state.openParams.agentsDashboard?.tab) }),
    minimisable: false,
    desktopCloseButton: true,
    component: lazySurface(() => import('../surfaces/agentsDashboard/AgentsDashboard'), null),
  },
  controlCenter: {
    stacking: fixed(PANEL_LEVEL),
    placement: 'surfaceLayer',
    inputs: none,
    minimisable: false,
    component: lazySurface(() => import('../surfaces/controlCenter/ControlCenter'), null),
  },
  clipboardHistory: {
    stacking: fixed(PANEL_LEVEL),
    placement: 'surfaceLayer',
    inputs: none,
    minimisable: false,
    component: lazySurface(() => import('../surfaces/clipboardHistory/ClipboardHistory'), null),
  },
  powerMenu: {
    stacking: fixed(POWER_MENU_LEVEL),
    placement: 'surfaceLayer',
    inputs: none,
    minimisable: false,
    component: lazySurface(() => import('../surfaces/powerMenu/PowerMenu'), null),
  },
  screenshotTool: {
    stacking: fixed(PANEL_LEVEL),
    placement: 'surfaceLayer',
    inputs: none,
    minimisable: false,
    component: lazySurface(() => import('../surfaces/screenshotTool/ScreenshotTool'), null),
  },
  appLauncher: {
    stacking: fixed(PANEL_LEVEL),
    placement: 'surfaceLayer',
    inputs: () => ({ onLaunchInternal: launchInternal }),
    minimisable: false,
    component: lazySurface(() => import('../surfaces/appLauncher/AppLauncher'), null),
  },
  simulationStudio: {
    stacking: band(40),
    placement: 'surfaceLayer',
    inputs: none,
    minimisable: false,
    component: lazySurface(
      () => import('../surfaces/simulationStudio/SimulationStudio'),
      (props) => <SimulationStudioCover zIndex={props.zIndex} />,
    ),
  },
  codeStudio: {
    stacking: band(40),
    placement: 'surfaceLayer',
    inputs: codeStudioInputs,
    identity: param('projectPath'),
    minimisable: false,
    component: lazySurface(() => import('../surfaces/codeStudio/CodeStudio'), <CodeStudioCover />),
  },
  browserApp: {
    stacking: band(40),
    placement: 'surfaceLayer',
    inputs: (state) => ({
      initialTask: text(state.openParams.browserApp?.task),
      suppressed: browserSuppressed(state, firstRunStore.get().wizard),
    }),
    identity: param('task'),
    minimisable: false,
    component: lazySurface(
      () => import('../surfaces/browserApp/BrowserApp'),
      (props) => <BrowserCover zIndex={props.zIndex} />,
    ),
  },
  agentMap: {
    stacking: band(40),
    placement: 'surfaceLayer',
    inputs: (state) => ({
      initialIntent: state.mapsIntent,
      earlierIntents: state.mapsEarlier,
      claimIntents: claimMapIntents,
    }),
    minimisable: false,
    component: lazySurface(() => import('../surfaces/agentMap/AgentMapApp'), <MapsCover />),
  },
  terminal: {
    stacking: band(25),
    placement: 'surfaceLayer',
    inputs: () => ({ onMinimize: minimizeTerminal }),
    minimisable: true,
    component: lazySurface(() => import('../surfaces/terminal/Terminal'), <TerminalCover />),
  },
  filePreview: {
    stacking: band(30),
    placement: 'surfaceLayer',
    inputs: (state) => ({
      files: state.previewFiles,
      initialIndex: Math.max(0, state.previewFiles.length - 1),
      onCloseTab: closePreviewTab,
      onCloseAll: closeAllPreviews,
    }),
    minimisable: false,
    drawnWhile: (state) => state.previewFiles.length > 0,
    entries: (state) => state.previewFiles.length,

    component: lazySurface(() => import('../surfaces/filePreview/FilePreview'), null),
  },
  fileExplorer: {
    stacking: band(25),
    placement: 'surfaceLayer',
    inputs: (state) => {
      const params = state.openParams.fileExplorer;
      return {
        initialPath: text(params?.path),
        revealFile: text(params?.revealFile),
        previewFile: text(params?.previewFile),
        shown: state.fileExplorerShown,
        onMinimize: minimizeExplorer,
        ...explorerActions,
      };
    },
    identity: param('revealFile', 'previewFile'),
    minimisable: true,
    component: lazySurface(() => import('../surfaces/fileExplorer/FileExplorer'), null),
  },
  notificationDashboard: {
    stacking: fixed(NOTIFICATIONS_LEVEL),
    placement: 'belowFrame',
    inputs: (state) => ({ isOpen: state.overlays.notificationDashboard, onClose: closeCenter }),
    minimisable: false,
    // Always mounted and hidden while closed: nothing to cover while it loads.
    component: lazySurface(
      () => import('../surfaces/notifications/NotificationCenterSurface'),
      null,
    ),
  },
};

/** The ids of one placement, in drawing order. */
export function surfacesIn(placement: SurfacePlacement): readonly SurfaceId[] {
  return (Object.keys(SURFACE_ROWS) as SurfaceId[]).filter(
    (id) => SURFACE_ROWS[id].placement === placement,
  );
}

/** The row of `id`, or undefined for a name that is no surface. */
export function surfaceRow(id: string): SurfaceRows[SurfaceId] | undefined {
  return Object.hasOwn(SURFACE_ROWS, id) ? SURFACE_ROWS[id as SurfaceId] : undefined;
}

/** The stacking level of `id` now: its fixed level, or its place in its band. */
export function stackingLevel(id: SurfaceId, state: DesktopState): number {
  const { stacking } = SURFACE_ROWS[id];
  return stacking.raisable ? surfaceLayer(state.focusOrder, id, stacking.base) : stacking.level;
}

/** Whether the surface is drawn: open, and whatever else its row asks. */
export function isDrawn(id: SurfaceId, state: DesktopState): boolean {
  const row: SurfaceRows[SurfaceId] = SURFACE_ROWS[id];
  return state.overlays[id] && (row.drawnWhile?.(state) ?? true);
}

// One pair per surface, made once, so the props of an unchanged surface stay equal.
const handlers = new Map<SurfaceId, Pick<BaseSurfaceProps, 'onClose' | 'onFocus'>>();
function handlersOf(id: SurfaceId) {
  let pair = handlers.get(id);
  if (!pair) {
    const minimisable = SURFACE_ROWS[id].minimisable;
    pair = {
      onClose: () => {
        if (minimisable) closeMinimisable(id as Minimisable);
        else toggleSurface(id);
      },
      onFocus: () => {
        raiseSurface(id);
      },
    };
    handlers.set(id, pair);
  }
  return pair;
}

/** Everything surface `id` is handed in `state`: the base props and its row's inputs. */
export function surfaceProps<K extends SurfaceId>(id: K, state: DesktopState): SurfaceProps<K> {
  const row = SURFACE_ROWS[id];
  return {
    id,
    zIndex: stackingLevel(id, state),
    ...handlersOf(id),
    ...row.inputs(state),
  };
}
