import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { recordUiActions } from '../../../test-support/ui-actions';
import { GeneratedContent } from '../../GeneratedContent';
import { knobAngle } from './Knob';
import { monthCells, monthOf } from './month-grid';

// The clipboard refuses every write, as a platform without access does.
const clipboardWrite = vi.hoisted(() => vi.fn(() => Promise.reject(new Error('refused'))));
vi.mock('../../../platform/clipboard', () => ({ clipboardWrite }));

// The first render of a file loads React and the icon set, which on a loaded machine can
// take longer than the default five seconds.
vi.setConfig({ testTimeout: 20_000 });

let record: ReturnType<typeof recordUiActions>;
beforeEach(() => {
  record = recordUiActions();
});
afterEach(() => {
  record.stop();
  vi.useRealTimers();
});

const draw = (node: Record<string, unknown>) =>
  render(<GeneratedContent widgetId="w1" data={{ components: [node] }} />);

describe('calendar', () => {
  it.each([
    // April 2026 starts on a Wednesday: three blanks, day 1 in the fourth column.
    ['2026-04-15', 3, 30],
    ['2026-02', 0, 28],
    ['2024-02-01', 4, 29],
    ['2026-11-30', 0, 30],
  ])('%s: %i blanks then %i days', (date, blanks, days) => {
    const cells = monthCells(monthOf(date, new Date(2000, 0, 1)));
    expect(cells.indexOf(1)).toBe(blanks);
    expect(cells.length - blanks).toBe(days);
  });

  it.each([
    ['', '2026-12'],
    ['not a date', '2026-12'],
    ['2026-13-01', '2026-12'],
    ['2025-07-04', '2025-07'],
  ])('reads %j as the month %s', (date, shown) => {
    const { year, month } = monthOf(date, new Date(2026, 11, 16));
    expect(`${year}-${String(month + 1).padStart(2, '0')}`).toBe(shown);
  });

  it.each([
    ['2026-12-01', 1],
    ['2025-12-01', 0],
    ['2026-11-01', 0],
  ])('highlights today only in the current month and year (%s: %i)', (date, highlighted) => {
    vi.useFakeTimers({ now: new Date(2026, 11, 16, 10) });
    const { container } = draw({ type: 'calendar', id: 'c', date });
    const today = container.querySelectorAll('[data-today="true"]');
    expect(today).toHaveLength(highlighted);
    if (highlighted) expect(today[0]?.textContent).toBe('16');
    expect(
      [...container.querySelectorAll('[data-part="weekday"]')].map((h) => h.textContent),
    ).toEqual(['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa']);
  });
});

describe('controls', () => {
  it('labels a tree item without a label "Item", indented 16 px per level', () => {
    draw({
      type: 'tree',
      id: 't',
      items: [{ id: 'a', label: 'Root', children: [{ id: 'b', children: [{ id: 'c' }] }] }],
    });
    const rows = screen.getAllByRole('treeitem');
    expect(rows.map((r) => [r.textContent, r.style.marginLeft])).toEqual([
      ['Root', '0px'],
      ['Item', '16px'],
      ['Item', '32px'],
    ]);
  });

  it('disables both buttons of a pagination on page 1 of 1', () => {
    draw({ type: 'pagination', id: 'p' });
    for (const name of ['Prev', 'Next']) {
      const button = screen.getByRole('button', { name });
      expect(button).toHaveProperty('disabled', true);
      fireEvent.click(button);
    }
    expect(record.sent).toEqual([]);
  });

  it('a multi toggle_button_group keeps and sends every selected value', () => {
    const options = ['x', 'y', 'z'].map((value) => ({ value, label: value.toUpperCase() }));
    draw({ type: 'toggle_button_group', id: 'g', multi: true, options, value: 'x' });
    fireEvent.click(screen.getByRole('button', { name: 'Z' }));
    fireEvent.click(screen.getByRole('button', { name: 'Y' }));
    expect(record.sent.at(-1)?.value).toEqual(['x', 'z', 'y']);
    expect(screen.getAllByRole('button').map((b) => b.getAttribute('aria-pressed'))).toEqual([
      'true',
      'true',
      'true',
    ]);
  });

  it('reports only the first of several chosen files, by name, size and type', () => {
    const { container } = draw({ type: 'file_input', id: 'f', multiple: true });
    const input = container.querySelector('input[type="file"]');
    if (!input) throw new Error('no file field');
    const files = [
      new File(['hello'], 'a.txt', { type: 'text/plain' }),
      new File(['{}'], 'b.json', { type: 'application/json' }),
    ];
    fireEvent.change(input, { target: { files } });
    expect(record.sent).toEqual([
      {
        widget_id: 'w1',
        action: 'file_selected',
        id: 'f',
        name: 'a.txt',
        size: 5,
        type: 'text/plain',
      },
    ]);
  });

  it.each([
    [0, -135],
    [50, 0],
    [100, 135],
    [-20, -135],
  ])('turns the knob at %i of 0–100 to %i°', (value, angle) => {
    expect(knobAngle(value, 0, 100)).toBe(angle);
  });

  it('draws the knob indicator at −135° at its minimum', () => {
    const { container } = draw({ type: 'dial', id: 'k', min: 10, max: 20, value: 10 });
    const indicator = container.querySelector<HTMLElement>('[data-part="indicator"]');
    expect(indicator?.style.transform).toBe('rotate(-135deg)');
  });

  it('a refused copy still shows "Copied!" for 2 s and sends code_copied', async () => {
    vi.useFakeTimers();
    draw({ type: 'code_block', id: 'code', code: 'ls -la' });
    const copy = screen.getByRole('button', { name: 'Copy' });
    fireEvent.click(copy);
    await act(async () => {
      await Promise.resolve();
    });
    expect(clipboardWrite).toHaveBeenCalledWith('ls -la');
    expect(copy.textContent).toBe('Copied!');
    expect(record.sent).toEqual([{ widget_id: 'w1', action: 'code_copied', id: 'code' }]);
    act(() => {
      vi.advanceTimersByTime(1999);
    });
    expect(copy.textContent).toBe('Copied!');
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(copy.textContent).toBe('Copy');
  });
});
