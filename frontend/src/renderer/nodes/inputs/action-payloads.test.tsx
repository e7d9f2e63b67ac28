import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { recordUiActions } from '../../../test-support/ui-actions';
import { GeneratedContent } from '../../GeneratedContent';

vi.mock('../../../platform/clipboard', () => ({ clipboardWrite: () => Promise.resolve() }));

// The first render of a file loads React and the icon set, which on a loaded machine can
// take longer than the default five seconds.
vi.setConfig({ testTimeout: 20_000 });

let record: ReturnType<typeof recordUiActions>;
beforeEach(() => {
  vi.useFakeTimers({ now: new Date(2026, 11, 16, 10) });
  record = recordUiActions();
});
afterEach(() => {
  record.stop();
  vi.useRealTimers();
});

type Use = (root: HTMLElement) => void;
const q = (root: HTMLElement, selector: string): HTMLElement => {
  const found = root.querySelector<HTMLElement>(selector);
  if (!found) throw new Error(`nothing matches ${selector}`);
  return found;
};
const click =
  (name: string): Use =>
  (root) => {
    fireEvent.click(within(root).getByText(name));
  };
const change =
  (selector: string, value: string): Use =>
  (root) => {
    fireEvent.change(q(root, selector), { target: { value } });
  };

// One row per control: the node, what the user does, and the payload's fields after
// widget_id and action, in order.
const ROWS: [string, Record<string, unknown>, Use, string, Record<string, unknown>][] = [
  ['button', { label: 'Go', value: 7 }, click('Go'), 'button_press', { label: 'Go', value: 7 }],
  [
    'button',
    { text: 'Buy', action: 'buy' },
    click('Buy'),
    'buy',
    { label: 'Buy', value: undefined },
  ],
  [
    'text_input',
    {},
    (root) => {
      fireEvent.change(q(root, 'input'), { target: { value: 'hi' } });
      fireEvent.keyDown(q(root, 'input'), { key: 'Enter' });
    },
    'text_submitted',
    { value: 'hi' },
  ],
  [
    'input_text',
    { multiline: true },
    (root) => {
      fireEvent.change(q(root, 'textarea'), { target: { value: 'two\nlines' } });
      act(() => {
        vi.advanceTimersByTime(400);
      });
    },
    'text_changed',
    { value: 'two\nlines' },
  ],
  ['slider', {}, change('input', '42'), 'slider_changed', { value: 42 }],
  [
    'switch',
    {},
    (root) => fireEvent.click(q(root, '[role="switch"]')),
    'toggle_changed',
    { value: true },
  ],
  [
    'select',
    { options: ['a', { text: 'B', value: 'b' }] },
    change('select', 'b'),
    'dropdown_changed',
    { value: 'b' },
  ],
  [
    'checkbox',
    { checked: true },
    (root) => fireEvent.click(q(root, '[data-part="box"]')),
    'checkbox_changed',
    { value: false },
  ],
  [
    'radio_group',
    { options: [{ label: 'One', value: 1 }, 'Two'] },
    click('Two'),
    'radio_changed',
    { value: 'Two' },
  ],
  [
    'tabs',
    { tabs: [{ label: 'A' }, { title: 'B' }] },
    click('B'),
    'tab_changed',
    { index: 1, label: 'B' },
  ],
  [
    'chips',
    { chips: [{ label: 'Red', value: 'r' }] },
    click('Red'),
    'chip_changed',
    { value: ['r'] },
  ],
  ['counter', { value: 3, step: 2 }, click('−'), 'stepper_changed', { value: 1 }],
  [
    'stars',
    { count: 4 },
    (root) => fireEvent.click(q(root, '[data-part="star"]:nth-child(3)')),
    'rating_changed',
    { value: 3 },
  ],
  [
    'segmented',
    { segments: ['Day', 'Week'] },
    click('Week'),
    'segment_changed',
    { value: 'Week', index: 1 },
  ],
  [
    'search_bar',
    { value: 'cats' },
    (root) => fireEvent.keyDown(q(root, 'input'), { key: 'Enter' }),
    'search_submitted',
    { value: 'cats' },
  ],
  [
    'collapsible',
    { title: 'More', content: { type: 'text' } },
    click('More'),
    'accordion_changed',
    { index: 0, expanded: false },
  ],
  [
    'list_tile',
    { title: 'Row', onTap: true, value: 'v' },
    click('Row'),
    'list_tile_tap',
    { value: 'v' },
  ],
  ['list_item', { title: 'Row', action: 'open' }, click('Row'), 'open', { value: undefined }],
  ['date_picker', {}, change('input', '2026-05-01'), 'date_changed', { value: '2026-05-01' }],
  ['time_input', {}, change('input', '09:30'), 'time_changed', { value: '09:30' }],
  ['color_input', {}, change('input', '#ff0000'), 'color_changed', { value: '#ff0000' }],
  [
    'breadcrumb',
    { items: ['Home', { text: 'Docs', value: 'd' }] },
    click('Docs'),
    'breadcrumb_click',
    { index: 1, value: 'd' },
  ],
  [
    'breadcrumbs',
    { items: [{ label: 'Home' }, 'Now'] },
    click('Home'),
    'breadcrumb_click',
    { index: 0, value: 'Home' },
  ],
  ['pager', { current: 2, count: 3 }, click('Next'), 'page_changed', { page: 3 }],
  ['pagination', { page: 2, total: 3 }, click('Prev'), 'page_changed', { page: 1 }],
  [
    'month_view',
    { date: '2026-01-10' },
    click('31'),
    'calendar_day_click',
    { day: 31, month: 1, year: 2026 },
  ],
  [
    'tree_view',
    { items: [{ id: 'x', label: 'Leaf' }] },
    click('Leaf'),
    'tree_click',
    { item_id: 'x', label: 'Leaf' },
  ],
  ['hyperlink', { text: 'Read' }, click('Read'), 'link_click', { url: '' }],
  ['code_snippet', { content: 'x' }, click('Copy'), 'code_copied', {}],
  [
    'toggle_button_group',
    {
      options: [
        { value: 'l', label: 'L' },
        { value: 'r', label: 'R' },
      ],
      value: ['l'],
    },
    click('R'),
    'toggle_group_changed',
    { value: ['r'] },
  ],
  ['knob', {}, change('input', '70'), 'knob_changed', { value: 70 }],
  ['signature_pad', {}, click('Sign Here'), 'signature_captured', {}],
  [
    'form',
    { children: [{ type: 'text_field' }] },
    (root) => fireEvent.submit(q(root, 'form')),
    'form_submit',
    {},
  ],
];

it.each(ROWS)('%s %j sends its action with the id first', (type, fields, use, action, extra) => {
  render(<GeneratedContent widgetId="w9" data={{ components: [{ type, id: 'n1', ...fields }] }} />);
  use(screen.getByTestId('generated-content'));
  expect(record.sent.map((payload) => Object.entries(payload))).toEqual([
    Object.entries({ widget_id: 'w9', action, id: 'n1', ...extra }),
  ]);
});

it('sends no action when a control is first drawn', () => {
  render(
    <GeneratedContent
      widgetId="w9"
      data={{ components: ROWS.map(([type, fields], i) => ({ type, id: i, ...fields })) }}
    />,
  );
  act(() => {
    vi.advanceTimersByTime(5000);
  });
  expect(record.sent).toEqual([]);
});
