import { beforeEach, describe, expect, it } from 'vitest';
import { handleAgentEvent } from './agent-events';
import { tapWidget } from './detail-actions';
import {
  desktopStore,
  moveWidget,
  removeWidget,
  resetDesktop,
  selectWidget,
  spawnWidget,
} from './desktop-store';

const widgets = () => desktopStore.get().workspaces[desktopStore.get().current]?.widgets ?? [];

beforeEach(() => {
  resetDesktop();
});

describe('desktop store', () => {
  it('SPAWN_UI makes one widget per component at once, titled "Agent UI" without a query', () => {
    spawnWidget('earlier', { components: [{ type: 'text' }] });
    handleAgentEvent({
      type: 'SPAWN_UI',
      payload: { components: [{ type: 'chart' }, { type: 'table' }, { type: 'markdown' }] },
    });

    expect(widgets().map((w) => [w.title, w.footerType, w.animationIndex])).toEqual([
      ['earlier', 'Text', 1],
      ['Agent UI', 'Chart', 2],
      ['Agent UI', 'Table', 3],
      ['Agent UI', 'Markdown', 4],
    ]);
    expect(widgets()[1]?.content).toEqual({ components: [{ type: 'chart' }] });
  });

  it('keeps widgets made during the intro hidden, on the workspace they were made on', () => {
    desktopStore.set((s) => ({ ...s, introActive: true, current: 2 }));
    handleAgentEvent({ type: 'SPAWN_UI', payload: { query: 'q', components: [{ type: 'text' }] } });
    expect(desktopStore.get().workspaces[2]?.widgets.map((w) => w.isVisible)).toEqual([false]);
    expect(desktopStore.get().workspaces[0]?.widgets).toEqual([]);
  });

  it('selects, restores, moves and removes', () => {
    const a = spawnWidget('a', {});
    const b = spawnWidget('b', {});
    selectWidget(a);
    expect(widgets().map((w) => w.slideOutX)).toEqual([0, -1.5]);
    selectWidget(a);
    expect(widgets().map((w) => w.slideOutX)).toEqual([0, 0]);
    expect(desktopStore.get().selectedWidget).toBeNull();

    moveWidget(b, { dx: 300, dy: 40 });
    expect(widgets()[1]?.position).toEqual({ dx: 300, dy: 40 });
    removeWidget(a);
    expect(widgets().map((w) => w.id)).toEqual([b]);
  });

  it('brings the others back when the selected widget is closed, its detail view with it', () => {
    const a = spawnWidget('a', { components: [{ type: 'weather', city: 'Oslo' }] });
    const b = spawnWidget('b', {});
    const c = spawnWidget('c', {});
    tapWidget(a);
    expect(desktopStore.get().detailView?.kind).toBe('WeatherDetail');
    removeWidget(a);
    expect(widgets().map((w) => [w.id, w.slideOutX])).toEqual([
      [b, 0],
      [c, 0],
    ]);
    expect(desktopStore.get()).toMatchObject({ selectedWidget: null, detailView: null });
    // Closing another widget leaves a selection as it is.
    selectWidget(b);
    removeWidget(c);
    expect(desktopStore.get().selectedWidget).toBe(b);
  });
});
