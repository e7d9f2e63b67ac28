import { describe, expect, it } from 'vitest';
import { entryShift, footerDotColor } from './frame-look';
import { layerScale, layoutWidgets } from './grid-layout';
import { makeWidget } from './make-widget';
import type { Widget, Workspace } from './records';
import { widgetFooterLabel } from './widget-label';

const workspace = (widgets: Widget[] = []): Workspace => ({
  id: 0,
  name: 'Desktop 1',
  widgets,
  stickies: [],
  windowCreationCount: widgets.length,
});

const spawn = (component: Record<string, unknown>, on = workspace()) =>
  makeWidget(on, 'q', { components: [component] }, true);

describe('makeWidget', () => {
  it.each([
    [{ type: 'container' }, { colSpan: 2 }],
    [{ type: 'calendar' }, { colSpan: 2, footerType: 'Calendar' }],
    [{ type: 'node_graph' }, { colSpan: 3, footerType: 'Graph' }],
    [{ type: 'clock' }, { padding: '0', footerType: null }],
    [
      { type: 'text', layout: 'resume' },
      { overrideHeight: 600, footerType: null },
    ],
    [
      { type: 'news_card' },
      {
        showClose: false,
        padding: '0',
        bgColor: 'transparent',
        dynamicWidth: false,
        footerType: null,
      },
    ],
    [{ type: 'text', colSpan: 2.7 }, { colSpan: 2 }],
    [{ type: 'text', colSpan: 0 }, { colSpan: 1 }],
    [
      { type: 'text', height: 300 },
      { overrideHeight: 300, dynamicHeight: false },
    ],
    [{ type: 'text', dynamicWidth: 'yes' }, { dynamicWidth: false }],
    [{ type: 'text', bgColor: '#000000' }, { bgColor: null }],
    [{ type: 'text', bgColor: 'rgba(0,0,0,0.3)' }, { bgColor: 'rgba(0,0,0,0.3)' }],
    [{ type: 'text', bgColor: '#ffffff' }, { bgColor: '#ffffff' }],
  ])('%j → %j', (component, expected) => {
    expect(spawn(component)).toMatchObject(expected);
  });

  it('cascades from 20 by 30 per widget and counts the creation', () => {
    const first = spawn({ type: 'text' });
    const second = spawn({ type: 'text' }, workspace([first]));
    expect([first.position, second.position]).toEqual([
      { dx: 20, dy: 20 },
      { dx: 50, dy: 50 },
    ]);
    expect([first.animationIndex, second.animationIndex]).toEqual([1, 2]);
    expect(first.id).not.toBe(second.id);
    expect(makeWidget(workspace(), 'q', {}, false)).toMatchObject({
      isVisible: false,
      colSpan: 1,
      footerType: null,
    });
  });
});

describe('widgetFooterLabel', () => {
  it.each([
    [{ cardType: 'tasks' }, 'To-Do'],
    [{ cardType: 'TO-DO' }, 'To-do'],
    [{ card_type: ' Research ' }, 'Research'],
    [{ cardType: 'unheard of', type: 'table' }, 'Table'],
    [{ type: 'my_type' }, 'My Type'],
    [{ type: 'column', children: [{ type: 'row', children: [{ type: 'pie_chart' }] }] }, 'Chart'],
    [{ type: 'column', children: [{ type: 'text' }] }, 'Concept'],
    [{}, 'Card'],
  ])('%j → %s', (component, label) => {
    expect(widgetFooterLabel(component)).toBe(label);
  });
});

describe('layoutWidgets and the layer scale', () => {
  const widget = (colSpan: number, dynamicHeight = true): Widget => ({
    ...spawn({ type: 'text' }),
    colSpan,
    dynamicHeight,
  });

  it('centres a lone span-1 widget: 307.5 with a fixed height, 205 when self-sized', () => {
    expect(layoutWidgets([widget(1, false)], 1440, 900, false)[0]?.position).toEqual({
      dx: 580,
      dy: 307.5,
    });
    expect(layoutWidgets([widget(1)], 1440, 900, false)[0]?.position).toEqual({ dx: 580, dy: 205 });
  });

  it('fills the grid row by row; span 3 takes a row; span 4 keeps its place', () => {
    const left = (1440 - 888) / 2;
    const at = (col: number, row: number) => ({ dx: left + col * 304, dy: 20 + row * 269 });
    const wide = widget(4);
    const placed = layoutWidgets(
      [widget(1), widget(1), widget(2), widget(1), widget(3), wide],
      1440,
      900,
      false,
    );
    expect(placed.map((w) => w.position)).toEqual([
      at(0, 0),
      at(1, 0),
      at(0, 1),
      at(2, 0),
      at(0, 2),
      wide.position,
    ]);
  });

  it('places a lone widget on the grid during the intro', () => {
    expect(layoutWidgets([widget(1)], 1440, 900, true)[0]?.position).toEqual({ dx: 276, dy: 20 });
  });

  it.each([
    [720, 450, { scale: 0.5, width: 1440, height: 900 }],
    [1440, 900, { scale: 1, width: 1440, height: 900 }],
    [2880, 1800, { scale: 1.2, width: 2400, height: 1500 }],
  ])('%d × %d → %j', (w, h, expected) => {
    expect(layerScale(w, h)).toEqual(expected);
  });
});

describe('frame look', () => {
  it.each([
    ['abc', '#F59E0B'],
    ['', '#F59E0B'],
  ])('footerDotColor(%j) is %s', (text, colour) => {
    expect(footerDotColor(text)).toBe(colour);
  });

  it('gives every label a palette colour, not always the first', () => {
    const colours = new Set(
      ['Chart', 'Table', 'Doc', 'Notes', 'To-Do', 'Chat', 'Map', 'Card'].map(footerDotColor),
    );
    expect(colours.size).toBeGreaterThan(2);
  });

  it.each([
    [0, 'translateY(50%)'],
    [1, 'translateX(-40%)'],
    [2, 'translateX(40%)'],
    [3, 'translateY(-50%)'],
    [5, 'translateX(-40%)'],
    [-1, 'translateY(50%)'],
  ])('entry shift of index %d is %s', (index, shift) => {
    expect(entryShift(index)).toBe(shift);
  });
});
