import { render } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { SURFACE_IDS, type SurfaceId } from '../surfaces/surface-contract';
import { claimMapIntents } from './answer-events';
import { registerChatHandle } from './chat-handle';
import { desktopStore, resetDesktop, type DesktopState } from './desktop-store';
import { SurfaceLayer } from './SurfaceLayer';
import { SURFACE_ROWS, surfaceProps, surfaceRow, surfacesIn } from './surface-registry';
import { launchInternal } from './surface-inputs';
import { closeAllPreviews, closePreviewTab } from './surfaces';

const any = expect.any(Function) as unknown;

function seeded(): DesktopState {
  resetDesktop();
  const s = desktopStore.get();
  return {
    ...s,
    openParams: {
      codeStudio: { projectPath: '/src/app', projectName: 'app', initialFile: 'main.ts' },
      browserApp: { task: 'find flights' },
      fileExplorer: { path: '/home/u', revealFile: '/home/u/a.txt', previewFile: 42 },
      agentsDashboard: { tab: 'settings' },
    },
    overlays: { ...s.overlays, revedEvev: true, notificationDashboard: true },
    previewFiles: [
      { path: '/a', name: 'a' },
      { path: '/b', name: 'b' },
    ],
    mapsIntent: { query: 'cafés' },
    mapsEarlier: [{ query: 'cafés' }],
    focusOrder: ['terminal', 'codeStudio'],
  };
}

// Id, stacking level in the seeded state, placement, and the inputs beyond the base props.
const ROWS: [SurfaceId, number, string, Record<string, unknown>][] = [
  ['revedEvev', 20, 'widgetLayer', { registerHandle: registerChatHandle }],
  ['agentsDashboard', 21, 'widgetLayer', { initialTab: 'settings' }],
  ['controlCenter', 25, 'surfaceLayer', {}],
  ['clipboardHistory', 25, 'surfaceLayer', {}],
  ['powerMenu', 30, 'surfaceLayer', {}],
  ['screenshotTool', 25, 'surfaceLayer', {}],
  ['appLauncher', 25, 'surfaceLayer', { onLaunchInternal: launchInternal }],
  ['simulationStudio', 40, 'surfaceLayer', {}],
  [
    'codeStudio',
    42,
    'surfaceLayer',
    { initialProject: { path: '/src/app', name: 'app' }, initialFile: 'main.ts' },
  ],
  // The open chat lies over the browser.
  ['browserApp', 40, 'surfaceLayer', { initialTask: 'find flights', suppressed: true }],
  [
    'agentMap',
    40,
    'surfaceLayer',
    {
      initialIntent: { query: 'cafés' },
      earlierIntents: [{ query: 'cafés' }],
      claimIntents: claimMapIntents,
    },
  ],
  ['terminal', 26, 'surfaceLayer', { onMinimize: any }],
  [
    'filePreview',
    30,
    'surfaceLayer',
    {
      files: [
        { path: '/a', name: 'a' },
        { path: '/b', name: 'b' },
      ],
      initialIndex: 1,
      onCloseTab: closePreviewTab,
      onCloseAll: closeAllPreviews,
    },
  ],
  [
    'fileExplorer',
    25,
    'surfaceLayer',
    {
      // A parameter of the wrong type is absent, not passed on.
      initialPath: '/home/u',
      revealFile: '/home/u/a.txt',
      previewFile: undefined,
      shown: false,
      onMinimize: any,
      onAskAgent: any,
      onAnalyzeFile: any,
      onPreviewFile: any,
    },
  ],
  ['notificationDashboard', 9999, 'belowFrame', { isOpen: true, onClose: any }],
];

describe('the surface rows', () => {
  beforeEach(() => {
    resetDesktop();
  });

  it('cover every surface once', () => {
    expect(ROWS.map(([id]) => id).sort()).toEqual([...SURFACE_IDS].sort());
    expect(Object.keys(SURFACE_ROWS).sort()).toEqual([...SURFACE_IDS].sort());
  });

  it.each(ROWS)('%s stacks at %i in the %s and is handed its inputs', (id, level, where, own) => {
    const props = surfaceProps(id, seeded());
    expect(SURFACE_ROWS[id].placement).toBe(where);
    expect(props).toEqual({ id, zIndex: level, onClose: any, onFocus: any, ...own });
  });

  it('draws the surface layer from Control Center to the file explorer, in that order', () => {
    expect(surfacesIn('surfaceLayer')).toEqual([
      'controlCenter',
      'clipboardHistory',
      'powerMenu',
      'screenshotTool',
      'appLauncher',
      'simulationStudio',
      'codeStudio',
      'browserApp',
      'agentMap',
      'terminal',
      'filePreview',
      'fileExplorer',
    ]);
  });

  it('knows no other surface and draws nothing for one', () => {
    expect(surfaceRow('settingsApp')).toBeUndefined();
    expect(surfaceRow('toString')).toBeUndefined();
    desktopStore.set((s) => ({
      ...s,
      overlays: { ...s.overlays, settingsApp: true } as DesktopState['overlays'],
    }));
    const view = render(<SurfaceLayer />);
    expect(view.container.querySelectorAll('[data-surface]')).toHaveLength(0);
  });
});
