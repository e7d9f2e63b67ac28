import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { registerChatHandle, resetChatHandle } from './chat-handle';
import { desktopStore, resetDesktop, type DesktopState } from './desktop-store';
import {
  browserSuppressed,
  codeStudioInputs,
  explorerActions,
  launchInternal,
} from './surface-inputs';
import { applySurfaceCommand, raiseSurface, setSurfaceOpen, toggleSurface } from './surfaces';

const open = () =>
  Object.entries(desktopStore.get().overlays)
    .filter(([, flag]) => flag)
    .map(([id]) => id);

beforeEach(() => {
  resetDesktop();
  resetChatHandle();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('what the desktop hands its surfaces', () => {
  it.each([
    ['devodiz://code', ['codeStudio']],
    ['devodiz://clipboard', ['clipboardHistory']],
    ['devodiz://elsewhere', ['appLauncher']],
  ])('the launcher path %s leaves %j open, unraised', (path, after) => {
    toggleSurface('appLauncher');
    launchInternal(path);
    expect(open()).toEqual(after);
    expect(desktopStore.get().focusOrder).toEqual(['appLauncher']);
  });

  it.each([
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
  ] as const)('hides the browser under %s', (id) => {
    toggleSurface('browserApp');
    expect(browserSuppressed(desktopStore.get(), false)).toBe(false);
    setSurfaceOpen(id, true);
    expect(browserSuppressed(desktopStore.get(), false)).toBe(true);
  });

  it('hides the browser under a detail view, the wizard and the maps app raised over it', () => {
    toggleSurface('browserApp');
    toggleSurface('filePreview');
    toggleSurface('fileExplorer');
    expect(browserSuppressed(desktopStore.get(), false)).toBe(false);
    expect(browserSuppressed(desktopStore.get(), true)).toBe(true);
    // The browser was raised when it opened; the maps app opened without raising lies below.
    setSurfaceOpen('agentMap', true);
    expect(browserSuppressed(desktopStore.get(), false)).toBe(false);
    raiseSurface('agentMap');
    expect(browserSuppressed(desktopStore.get(), false)).toBe(true);
    raiseSurface('browserApp');
    expect(browserSuppressed(desktopStore.get(), false)).toBe(false);
    setSurfaceOpen('agentMap', false);
    // Neither raised: they tie, and the maps app, drawn after the browser, is above it.
    resetDesktop();
    setSurfaceOpen('browserApp', true);
    setSurfaceOpen('agentMap', true);
    expect(browserSuppressed(desktopStore.get(), false)).toBe(true);
    setSurfaceOpen('agentMap', false);
    desktopStore.set((s) => ({
      ...s,
      detailView: { kind: 'x' } as unknown as DesktopState['detailView'],
    }));
    expect(browserSuppressed(desktopStore.get(), false)).toBe(true);
  });

  it("reads the code studio's project from its open parameters", () => {
    expect(codeStudioInputs(desktopStore.get())).toEqual({
      initialProject: undefined,
      initialFile: undefined,
    });
    applySurfaceCommand('codeStudio', 'open', {
      projectPath: '/src/app',
      projectName: 'app',
      initialFile: 'main.ts',
    });
    expect(codeStudioInputs(desktopStore.get())).toEqual({
      initialProject: { path: '/src/app', name: 'app' },
      initialFile: 'main.ts',
    });
  });

  it('the explorer opens the chat and submits 120 ms later; previews stay unique', () => {
    vi.useFakeTimers();
    const sent: string[] = [];
    registerChatHandle({ addAssistantMessage: () => undefined, submitQuery: (t) => sent.push(t) });
    explorerActions.onAnalyzeFile('/home/u/a.csv');
    expect(open()).toEqual(['revedEvev']);
    vi.advanceTimersByTime(119);
    expect(sent).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(sent).toEqual(['Analyze this file: /home/u/a.csv']);
    explorerActions.onPreviewFile({ path: '/a', name: 'a' });
    explorerActions.onPreviewFile({ path: '/a', name: 'a' });
    expect(desktopStore.get().previewFiles).toHaveLength(1);
    expect(desktopStore.get().focusOrder.at(-1)).toBe('filePreview');
  });
});
