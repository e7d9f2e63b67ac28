import { withChat } from './chat-handle';
import type { DesktopState } from './desktop-store';
import type { PreviewFile, SurfaceId } from './surface-ids';
import { applySurfaceCommand, previewFile, setSurfaceOpen, surfaceLayer } from './surfaces';

/** How long after the explorer opens the chat its text is submitted. */
const EXPLORER_SUBMIT_DELAY_MS = 120;

/** The launcher's internal paths and the surfaces they open (not raised). */
const INTERNAL_PATHS: Readonly<Record<string, SurfaceId>> = {
  'devodiz://simulation': 'simulationStudio',
  'devodiz://code': 'codeStudio',
  'devodiz://browser': 'browserApp',
  'devodiz://screenshot': 'screenshotTool',
  'devodiz://clipboard': 'clipboardHistory',
};

/** The launcher's `onLaunchInternal`: a known path closes it and opens its surface. */
export function launchInternal(path: string): void {
  const target = INTERNAL_PATHS[path];
  if (!target) return;
  setSurfaceOpen('appLauncher', false);
  setSurfaceOpen(target, true);
}

/** Surfaces over which the browser's native views step aside. */
const OVER_BROWSER: readonly SurfaceId[] = [
  'appLauncher',
  'controlCenter',
  'clipboardHistory',
  'powerMenu',
  'screenshotTool',
  'revedEvev',
  'simulationStudio',
  'codeStudio',
  'terminal',
  'notificationDashboard',
];

/** The base both the browser and the maps app stack from. */
const APP_BAND_BASE = 40;

/**
 * Whether the maps app lies over the browser: open, and at least as high in
 * their shared band (on a tie it is drawn later, so above).
 */
function mapsOverBrowser(state: DesktopState): boolean {
  if (!state.overlays.agentMap) return false;
  const level = (id: SurfaceId) => surfaceLayer(state.focusOrder, id, APP_BAND_BASE);
  return level('agentMap') >= level('browserApp');
}

/**
 * The browser app's `suppressed`: another panel, a detail view, the maps app
 * raised over it or the first-run wizard lies over it. The native page is
 * drawn above every element of the interface, so it must hide for each.
 */
export function browserSuppressed(state: DesktopState, wizardShown: boolean): boolean {
  return (
    wizardShown ||
    state.detailView !== null ||
    OVER_BROWSER.some((id) => state.overlays[id]) ||
    mapsOverBrowser(state)
  );
}

const text = (value: unknown) => (typeof value === 'string' ? value : undefined);

/** The code studio's `initialProject` and `initialFile` from its open parameters. */
export function codeStudioInputs(state: DesktopState) {
  const params = state.openParams.codeStudio;
  return {
    initialProject: params
      ? { path: text(params.projectPath), name: text(params.projectName) }
      : undefined,
    initialFile: text(params?.initialFile),
  };
}

function askLater(message: string): void {
  applySurfaceCommand('revedEvev', 'open', {});
  setTimeout(() => {
    withChat((chat) => {
      chat.submitQuery(message);
    });
  }, EXPLORER_SUBMIT_DELAY_MS);
}

/** The file explorer's callbacks towards the chat and the preview. */
export const explorerActions = {
  onAskAgent: (message: string) => {
    askLater(message);
  },
  onAnalyzeFile: (path: string) => {
    askLater(`Analyze this file: ${path}`);
  },
  onPreviewFile: (entry: PreviewFile) => {
    previewFile(entry);
  },
};
