import { withChat } from './chat-handle';
import type { DesktopState } from './desktop-store';
import type { PreviewFile, SurfaceId } from './surface-ids';
import { applySurfaceCommand, previewFile, setSurfaceOpen } from './surfaces';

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

/** The browser app's `suppressed`: another panel or a detail view lies over it. */
export function browserSuppressed(state: DesktopState): boolean {
  return state.detailView !== null || OVER_BROWSER.some((id) => state.overlays[id]);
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
