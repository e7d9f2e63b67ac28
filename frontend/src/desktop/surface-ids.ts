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

export type Overlays = Readonly<Record<SurfaceId, boolean>>;

export const closedOverlays = (): Overlays =>
  Object.fromEntries(SURFACE_IDS.map((id) => [id, false])) as Record<SurfaceId, boolean>;

/** The surfaces an agent command may open and close: all but the power menu. */
export const COMMANDABLE: ReadonlySet<string> = new Set<SurfaceId>(
  SURFACE_IDS.filter((id) => id !== 'powerMenu'),
);

/** A file shown by the file preview. */
export interface PreviewFile {
  path: string;
  name: string;
}
