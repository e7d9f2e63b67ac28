import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { desktopStore, resetDesktop, spawnWidget } from './desktop-store';
import { endIntro } from './reveal';

const visible = (index: number) =>
  desktopStore.get().workspaces[index]?.widgets.map((w) => w.isVisible);

beforeEach(() => {
  vi.useFakeTimers();
  resetDesktop();
  desktopStore.set((s) => ({ ...s, introActive: true }));
});

afterEach(() => {
  vi.useRealTimers();
});

it('shows the current workspace 300 ms apart and the others at once', () => {
  spawnWidget('a', {});
  spawnWidget('b', {});
  desktopStore.set((s) => ({ ...s, current: 1 }));
  spawnWidget('elsewhere', {});
  desktopStore.set((s) => ({ ...s, current: 0 }));

  endIntro();
  expect(desktopStore.get().introActive).toBe(false);
  expect(visible(1)).toEqual([true]);
  expect(visible(0)).toEqual([false, false]);
  vi.advanceTimersByTime(299);
  expect(visible(0)).toEqual([false, false]);
  vi.advanceTimersByTime(1);
  expect(visible(0)).toEqual([true, false]);
  vi.advanceTimersByTime(300);
  expect(visible(0)).toEqual([true, true]);
});

it('stops revealing once cancelled, and skips a widget closed meanwhile', () => {
  const first = spawnWidget('a', {});
  spawnWidget('b', {});
  spawnWidget('c', {});
  const cancel = endIntro();
  desktopStore.set((s) => ({
    ...s,
    workspaces: s.workspaces.map((ws, i) =>
      i === 0 ? { ...ws, widgets: ws.widgets.filter((w) => w.id !== first) } : ws,
    ),
  }));
  vi.advanceTimersByTime(600);
  expect(visible(0)).toEqual([true, false]);
  cancel();
  vi.advanceTimersByTime(3_000);
  expect(visible(0)).toEqual([true, false]);
});
