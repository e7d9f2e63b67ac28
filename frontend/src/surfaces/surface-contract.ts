// What the desktop and its surfaces agree on: the surface ids, the props each
// surface is handed and the chat's handle. Surfaces import this module, never
// the desktop's internals, so a surface can be built and tested on its own.

/** Every surface of the desktop, in the order the desktop declares them; all closed at start. */
export const SURFACE_IDS = [
  'revedEvev',
  'agentsDashboard',
  'powerMenu',
  'controlCenter',
  'clipboardHistory',
  'screenshotTool',
  'fileExplorer',
  'appLauncher',
  'terminal',
  'simulationStudio',
  'codeStudio',
  'browserApp',
  'notificationDashboard',
  'filePreview',
  'agentMap',
] as const;

export type SurfaceId = (typeof SURFACE_IDS)[number];

/** An agent command's `params` as the desktop keeps them. */
export type SurfaceParams = Readonly<Record<string, unknown>>;

/** A file shown by the file preview. */
export interface PreviewFile {
  path: string;
  name: string;
}

/** What the chat view offers the desktop once it is mounted. */
export interface ChatHandle {
  addAssistantMessage: (content: string, component: unknown) => void;
  submitQuery: (text: string) => void;
}

/** What the desktop hands every surface. */
export interface BaseSurfaceProps {
  id: SurfaceId;
  /** The surface's stacking level: its fixed level, or its place in a raisable band. */
  zIndex: number;
  onClose: () => void;
  /** Raises the surface to the top of its band (a fixed-level surface stays where it is). */
  onFocus: () => void;
}

/** A surface handed nothing beyond the base props. */
type NoInputs = object;

/** The terminal's and the file explorer's own minimise: hidden, kept alive. */
interface Minimisable {
  onMinimize: () => void;
}

/**
 * Each surface's props beyond the base, by id. A surface widens its own entry
 * when it needs more from the desktop; the row's `inputs` then supplies it.
 */
export interface SurfaceInputsMap {
  revedEvev: {
    /** The chat registers its handle while mounted; the returned function unregisters it. */
    registerHandle: (chat: ChatHandle) => () => void;
  };
  agentsDashboard: {
    /**
     * The tab to show, as the open parameters name it (a tab's label in lower
     * case, e.g. "settings"); applied on mount and whenever it changes.
     */
    initialTab: string | undefined;
  };
  powerMenu: NoInputs;
  controlCenter: NoInputs;
  clipboardHistory: NoInputs;
  screenshotTool: NoInputs;
  appLauncher: {
    /** An internal "devodiz://" path: a known one closes the launcher and opens its surface. */
    onLaunchInternal: (path: string) => void;
  };
  simulationStudio: NoInputs;
  codeStudio: {
    initialProject: { path: string | undefined; name: string | undefined } | undefined;
    initialFile: string | undefined;
  };
  browserApp: {
    initialTask: string | undefined;
    /** True while another panel or a detail view lies over the browser: its native views hide. */
    suppressed: boolean;
  };
  agentMap: {
    /** The last MAP_INTENT payload, or null when none came. */
    initialIntent: SurfaceParams | null;
    /**
     * Every MAP_INTENT that came, in order, before the app was mounted to hear
     * it (the last is `initialIntent`); empty when the app opens without one.
     */
    earlierIntents: readonly SurfaceParams[];
    /** The app hears MAP_INTENT itself from now on; returns the function that ends that. */
    claimIntents: () => () => void;
  };
  terminal: Minimisable;
  filePreview: {
    files: readonly PreviewFile[];
    initialIndex: number;
    onCloseTab: (index: number) => void;
    onCloseAll: () => void;
  };
  fileExplorer: Minimisable & {
    /** On screen, not minimised: the explorer's keys act only then. */
    shown: boolean;
    initialPath: string | undefined;
    revealFile: string | undefined;
    previewFile: string | undefined;
    onAskAgent: (text: string) => void;
    onAnalyzeFile: (path: string) => void;
    onPreviewFile: (entry: PreviewFile) => void;
  };
  notificationDashboard: {
    isOpen: boolean;
  };
}

/** The props of surface `K`: the base and that surface's own inputs. */
export type SurfaceProps<K extends SurfaceId = SurfaceId> = BaseSurfaceProps & SurfaceInputsMap[K];
