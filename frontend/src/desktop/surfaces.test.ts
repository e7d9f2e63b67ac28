import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { handleAgentEvent } from './agent-events';
import { registerChatHandle, resetChatHandle } from './chat-handle';
import { desktopStore, resetDesktop } from './desktop-store';
import type { SurfaceId } from './surface-ids';
import {
  applySurfaceCommand,
  closePreviewTab,
  raiseSurface,
  surfaceLayer,
  toggleShown,
  toggleSurface,
} from './surfaces';

const state = () => desktopStore.get();
const command = (surface: string, action: string, params?: unknown) => {
  handleAgentEvent({ type: 'UI_COMMAND', payload: { surface, action, params } });
};
const open = () =>
  Object.entries(state().overlays)
    .filter(([, flag]) => flag)
    .map(([id]) => id);

beforeEach(() => {
  resetDesktop();
  resetChatHandle();
});

afterEach(() => {
  vi.useRealTimers();
});

describe('applySurfaceCommand', () => {
  it.each([
    ['open', [], ['controlCenter']],
    ['close', ['controlCenter'], []],
    ['toggle', [], ['controlCenter']],
    ['toggle', ['controlCenter'], []],
    ['shake', [], []],
  ] as const)('%s with %j open leaves %j open', (action, before, after) => {
    for (const id of before) toggleSurface(id);
    command('controlCenter', action, { a: 1 });
    expect(open()).toEqual(after);
  });

  it('keeps the parameters of an open, forgets them on close, and raises', () => {
    command('codeStudio', 'open', { projectPath: '/p' });
    expect(state().openParams.codeStudio).toEqual({ projectPath: '/p' });
    expect(state().focusOrder).toEqual(['codeStudio']);
    command('codeStudio', 'close');
    expect(state().openParams.codeStudio).toBeUndefined();
    command('agentMap', 'open');
    expect(state().openParams.agentMap).toEqual({});
  });

  it.each([['powerMenu'], ['nothing'], [42]])('ignores the surface %j', (surface) => {
    applySurfaceCommand(surface, 'open', {});
    expect(open()).toEqual([]);
  });

  it('closes the chat when the browser opens by command', () => {
    command('revedEvev', 'open');
    command('browserApp', 'open', { task: 't' });
    expect(open()).toEqual(['browserApp']);
  });

  it('keeps preview entries unique by path and closes with the last tab', () => {
    command('filePreview', 'open', { file: { path: '/a/b.txt' } });
    command('filePreview', 'open', { file: { path: '/a/b.txt', name: 'again' } });
    command('filePreview', 'open', { file: { path: '/c.csv', name: 'C' } });
    expect(state().previewFiles).toEqual([
      { path: '/a/b.txt', name: 'b.txt' },
      { path: '/c.csv', name: 'C' },
    ]);
    closePreviewTab(0);
    expect(open()).toEqual(['filePreview']);
    closePreviewTab(0);
    expect([open(), state().previewFiles]).toEqual([[], []]);
  });

  it('opens a toggled terminal shown, and a second toggle closes it entirely', () => {
    command('terminal', 'toggle');
    expect([open(), state().terminalShown]).toEqual([['terminal'], true]);
    command('terminal', 'toggle');
    expect([open(), state().terminalShown]).toEqual([[], false]);
  });

  it("hands the chat's message on 150 ms later, queued until the chat registers", () => {
    vi.useFakeTimers();
    const submitted: string[] = [];
    command('revedEvev', 'open', { message: 'hello' });
    vi.advanceTimersByTime(149);
    registerChatHandle({
      addAssistantMessage: () => undefined,
      submitQuery: (text) => submitted.push(text),
    });
    expect(submitted).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(submitted).toEqual(['hello']);
  });
});

describe('stacking and the chat bar toggles', () => {
  it('a surface never raised keeps its base; raised ones stack in order', () => {
    const layer = (id: SurfaceId) => surfaceLayer(state().focusOrder, id, 40);
    expect(layer('browserApp')).toBe(40);
    command('codeStudio', 'open');
    command('browserApp', 'open');
    command('codeStudio', 'open');
    command('codeStudio', 'open');
    expect([layer('browserApp'), layer('codeStudio')]).toEqual([41, 42]);
    raiseSurface('browserApp');
    expect([layer('codeStudio'), layer('browserApp')]).toEqual([41, 42]);
  });

  it("the chat bar's terminal button opens, then only hides and shows", () => {
    toggleShown('terminal');
    expect([state().overlays.terminal, state().terminalShown]).toEqual([true, true]);
    toggleShown('terminal');
    expect([state().overlays.terminal, state().terminalShown]).toEqual([true, false]);
    raiseSurface('codeStudio');
    toggleShown('terminal');
    expect(state().focusOrder).toEqual(['codeStudio', 'terminal']);
  });

  it('toggleSurface forgets the parameters and raises only when it opens', () => {
    command('appLauncher', 'open', { x: 1 });
    toggleSurface('appLauncher');
    expect([state().overlays.appLauncher, state().openParams.appLauncher]).toEqual([
      false,
      undefined,
    ]);
    raiseSurface('codeStudio');
    toggleSurface('appLauncher');
    expect(state().focusOrder).toEqual(['codeStudio', 'appLauncher']);
  });
});
