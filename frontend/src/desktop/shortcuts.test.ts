import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { desktopStore, resetDesktop, selectWidget, spawnWidget } from './desktop-store';
import { listenForShortcuts } from './shortcuts';

const press = (key: string, mods: KeyboardEventInit = {}, target: EventTarget = window) => {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods });
  target.dispatchEvent(event);
  return event.defaultPrevented;
};
const ids = (index: number) => desktopStore.get().workspaces[index]?.widgets.map((w) => w.id);
const slides = (index: number) =>
  desktopStore.get().workspaces[index]?.widgets.map((w) => w.slideOutX);

let stop: () => void;
beforeEach(() => {
  resetDesktop();
  stop = listenForShortcuts();
});
afterEach(() => {
  stop();
  document.body.innerHTML = '';
});

describe('shortcuts', () => {
  it.each([
    ['v', 'clipboardHistory'],
    ['S', 'screenshotTool'],
    ['m', 'simulationStudio'],
    ['C', 'codeStudio'],
    ['b', 'browserApp'],
  ] as const)('Ctrl+Shift+%s flips %s without raising it', (key, surface) => {
    expect(press(key, { ctrlKey: true, shiftKey: true })).toBe(true);
    expect(desktopStore.get().overlays[surface]).toBe(true);
    press(key, { metaKey: true, shiftKey: true });
    expect(desktopStore.get().overlays[surface]).toBe(false);
    expect(desktopStore.get().focusOrder).toEqual([]);
  });

  it('PrintScreen works inside a text field; an element owning its keys is left alone', () => {
    const field = document.body.appendChild(document.createElement('input'));
    press('PrintScreen', {}, field);
    expect(desktopStore.get().overlays.screenshotTool).toBe(true);
    const terminal = document.body.appendChild(document.createElement('div'));
    terminal.dataset.ownKeys = '';
    const inner = terminal.appendChild(document.createElement('textarea'));
    expect(press('2', { ctrlKey: true }, inner)).toBe(false);
    expect(desktopStore.get().current).toBe(0);
    press('3', { ctrlKey: true }, field);
    expect(desktopStore.get().current).toBe(2);
    expect(press('x', { ctrlKey: true, shiftKey: true })).toBe(false);
  });

  it('moves the selected widget right and left, within 0 to 3 only', () => {
    const a = spawnWidget('a', {});
    spawnWidget('b', {});
    expect(press('ArrowRight', { ctrlKey: true, shiftKey: true })).toBe(false);
    selectWidget(a);
    expect(slides(0)).toEqual([0, -1.5]);
    press('ArrowRight', { ctrlKey: true, shiftKey: true });
    expect([ids(0)?.length, ids(1), slides(0), desktopStore.get().selectedWidget]).toEqual([
      1,
      [a],
      [0],
      null,
    ]);
    desktopStore.set((s) => ({ ...s, current: 1 }));
    selectWidget(a);
    press('ArrowLeft', { ctrlKey: true, shiftKey: true });
    expect([ids(0)?.length, ids(1)]).toEqual([2, []]);
    desktopStore.set((s) => ({ ...s, current: 0 }));
    selectWidget(a);
    press('ArrowLeft', { ctrlKey: true, shiftKey: true });
    expect([ids(0)?.length, desktopStore.get().selectedWidget]).toEqual([2, a]);
  });
});
