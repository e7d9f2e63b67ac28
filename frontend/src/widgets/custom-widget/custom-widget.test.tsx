import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { GeneratedContent } from '../../renderer/GeneratedContent';
import { readElements } from './element-store';
import './register';

beforeEach(() => {
  localStorage.clear();
});

const stored = (key = 'custom_widget_default') =>
  JSON.parse(localStorage.getItem(key) ?? 'null') as unknown;

describe('CustomWidgetBuilder', () => {
  it('drops stored entries that are not {type, props} and reads bad JSON as none', () => {
    localStorage.setItem(
      'custom_widget_a',
      JSON.stringify({
        nodes: [{ type: 'text', props: {} }, 'x', { type: 'box' }, { type: 1, props: {} }],
      }),
    );
    expect(readElements('custom_widget_a')).toEqual([{ type: 'text', props: {} }]);
    localStorage.setItem('custom_widget_b', '{nodes: oops');
    expect(readElements('custom_widget_b')).toEqual([]);
  });

  it('stores only what was set, in whole numbers, and previews by the rules', () => {
    render(<GeneratedContent data={{ type: 'custom_widget' }} />);
    expect(screen.getByText('Tap elements above to build')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '+ text' }));
    fireEvent.click(screen.getByRole('button', { name: '+ box' }));
    expect(stored()).toEqual({
      nodes: [
        { type: 'text', props: {} },
        { type: 'box', props: {} },
      ],
    });
    expect(screen.getByLabelText<HTMLInputElement>('content').value).toBe('Hello World');

    fireEvent.change(screen.getByLabelText('padding'), { target: { value: '0' } });
    fireEvent.change(screen.getByLabelText('borderRadius'), { target: { value: '0' } });
    fireEvent.change(screen.getByLabelText('fontSize'), { target: { value: '20.6' } });
    expect(stored()).toEqual({
      nodes: [
        { type: 'text', props: { fontSize: 21 } },
        { type: 'box', props: { padding: 0, borderRadius: 0 } },
      ],
    });
    fireEvent.click(screen.getByRole('button', { name: '👁 Preview' }));
    expect(screen.getByText('Text')).toBeTruthy();
    const box = screen.getByTestId('preview-box');
    expect([box.style.padding, box.style.borderRadius]).toEqual(['0px', '0px']);
  });

  it('previews an emptied text as "Text", an unknown kind by name, and a hostile colour as its default', () => {
    localStorage.setItem(
      'custom_widget_7',
      JSON.stringify({
        nodes: [
          { type: 'text', props: { content: '', color: 'red; background: url(x)', fontSize: 1e9 } },
          { type: 'sparkle', props: {} },
        ],
      }),
    );
    render(<GeneratedContent data={{ type: 'custom_widget', id: 7 }} />);
    fireEvent.click(screen.getByRole('button', { name: '👁 Preview' }));
    const text = screen.getByTestId('preview-text');
    expect(text.textContent).toBe('Text');
    expect([text.style.color, text.style.fontSize]).toEqual(['rgb(0, 0, 0)', '48px']);
    expect(screen.getByText('Unknown: sparkle')).toBeTruthy();
  });

  it('shows "No elements yet" in an empty preview', () => {
    render(<GeneratedContent data={{ type: 'custom_widget', id: 'empty' }} />);
    fireEvent.click(screen.getByRole('button', { name: '👁 Preview' }));
    expect(screen.getByText('No elements yet')).toBeTruthy();
    expect(screen.getByRole('button', { name: '✏️ Edit' })).toBeTruthy();
  });
});
