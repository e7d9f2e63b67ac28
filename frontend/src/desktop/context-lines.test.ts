import { beforeEach, describe, expect, it } from 'vitest';
import { buildUiContext, clearUiContext } from '../lib/ui-context';
import {
  desktopCardsLine,
  followContextLines,
  openSurfacesLine,
  telepathDetailLine,
} from './context-lines';
import { closeDetailView, tapWidget } from './detail-actions';
import { desktopStore, resetDesktop, spawnWidget } from './desktop-store';
import { makeWidget } from './make-widget';
import { closedOverlays } from './surface-ids';
import { applySurfaceCommand } from './surfaces';

const workspace = { id: 0, name: 'Desktop 1', widgets: [], stickies: [], windowCreationCount: 0 };
const card = (component: unknown, title = 'asked') =>
  makeWidget(workspace, title, { components: [component] }, true);

describe('context lines', () => {
  beforeEach(() => {
    resetDesktop();
    clearUiContext();
  });

  it('describes at most eight cards, titles cut to 60, emails and news by kind', () => {
    const widgets = [
      card({ type: 'telepath_card', layout: 'image_right', subtitle: 'ann', title: 'Lunch' }),
      card({ type: 'telepath_card', layout: 'profile_cover', title: 'Rates' }),
      card({ type: 'telepath_card', title: 'T' }),
      card({ type: 'weather', title: 'x' }),
      card({ type: 'chart', title: 'y'.repeat(70) }),
      card({ type: 'text' }, ''),
      makeWidget(workspace, 'none', { components: ['text'] }, true),
      ...Array.from({ length: 4 }, (_, i) => card({ type: 'table' }, `t${i}`)),
    ];
    expect(desktopCardsLine(widgets)).toBe(
      `Desktop cards: email from ann: "Lunch", news: "Rates", card: "T", weather, ` +
        `chart: "${'y'.repeat(60)}", text, table: "t0", table: "t1"`,
    );
    expect(desktopCardsLine([])).toBeNull();
  });

  it('names the detail view and the other open surfaces in list order', () => {
    expect(telepathDetailLine(null)).toBeNull();
    const overlays = { ...closedOverlays(), terminal: true, controlCenter: true, codeStudio: true };
    expect(openSurfacesLine(overlays)).toBe('Also open: controlCenter, terminal');
    expect(openSurfacesLine({ ...closedOverlays(), revedEvev: true })).toBeNull();
  });

  it('renews the lines on every change and removes them when empty', () => {
    const stop = followContextLines();
    const deal = spawnWidget('q', {
      components: [{ type: 'text', layout: 'deal', title: 'Kettle', subtitle: '20 %' }],
    });
    applySurfaceCommand('controlCenter', 'open', {});
    tapWidget(deal);
    expect(buildUiContext()).toBe(
      'Shopping a deal: "Kettle" (20 %) | Desktop cards: text: "Kettle" | Also open: controlCenter',
    );
    closeDetailView();
    applySurfaceCommand('controlCenter', 'close', {});
    desktopStore.set((s) => ({ ...s, current: 1 }));
    expect(buildUiContext()).toBeUndefined();
    stop();
  });
});
