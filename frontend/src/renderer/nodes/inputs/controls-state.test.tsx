import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { recordUiActions } from '../../../test-support/ui-actions';
import { GeneratedContent } from '../../GeneratedContent';

// The first render of a file loads React and the icon set, which on a loaded machine can
// take longer than the default five seconds.
vi.setConfig({ testTimeout: 20_000 });

let record: ReturnType<typeof recordUiActions>;
beforeEach(() => {
  vi.useFakeTimers();
  record = recordUiActions();
});
afterEach(() => {
  record.stop();
  vi.useRealTimers();
});

const draw = (node: Record<string, unknown>) =>
  render(<GeneratedContent widgetId="w1" data={{ components: [node] }} />);
const actions = () => record.sent.map(({ action, value }) => [action, value]);
const typeInto = (field: HTMLElement, texts: string[]) => {
  for (const text of texts) {
    fireEvent.change(field, { target: { value: text } });
    act(() => {
      vi.advanceTimersByTime(100);
    });
  }
};

describe('debounced fields', () => {
  it('sends one text_changed "abc" 400 ms after the last key', () => {
    draw({ type: 'input_text', id: 't' });
    typeInto(screen.getByRole('textbox'), ['a', 'ab', 'abc']);
    act(() => {
      vi.advanceTimersByTime(299);
    });
    expect(actions()).toEqual([]);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(actions()).toEqual([['text_changed', 'abc']]);
  });

  it('sends text_submitted at once on Enter, then the pending text_changed', () => {
    draw({ type: 'text_field', id: 't' });
    const field = screen.getByRole('textbox');
    typeInto(field, ['a', 'ab', 'abc']);
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(actions()).toEqual([['text_submitted', 'abc']]);
    act(() => {
      vi.advanceTimersByTime(400);
    });
    expect(actions()).toEqual([
      ['text_submitted', 'abc'],
      ['text_changed', 'abc'],
    ]);
  });

  it('search waits 300 ms, also after the clear button, which empties the field', () => {
    draw({ type: 'search', id: 's' });
    const field = screen.getByRole<HTMLInputElement>('textbox');
    typeInto(field, ['c', 'ca']);
    act(() => {
      vi.advanceTimersByTime(199);
    });
    expect(actions()).toEqual([]);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(field.value).toBe('');
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull();
    act(() => {
      vi.advanceTimersByTime(299);
    });
    expect(actions()).toEqual([['search_changed', 'ca']]);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(actions()).toEqual([
      ['search_changed', 'ca'],
      ['search_changed', ''],
    ]);
  });

  it('drops a pending change when the field goes away', () => {
    const { unmount } = draw({ type: 'input_text', id: 't' });
    typeInto(screen.getByRole('textbox'), ['x']);
    unmount();
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(actions()).toEqual([]);
  });
});

describe('control state', () => {
  it('a stepper at 998, step 5, max 999 goes to 999 and disables "+"', () => {
    draw({ type: 'stepper', id: 'n', value: 998, step: 5, max: 999 });
    const plus = screen.getByRole('button', { name: '+' });
    fireEvent.click(plus);
    expect(actions()).toEqual([['stepper_changed', 999]]);
    expect(plus).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: '−' })).toHaveProperty('disabled', false);
  });

  it('single-select chips: A then B leaves [B]; B again leaves []', () => {
    draw({ type: 'chips', id: 'c', multi: false, options: ['A', 'B'] });
    for (const name of ['A', 'B', 'B']) {
      fireEvent.click(screen.getByRole('button', { name }));
    }
    expect(actions()).toEqual([
      ['chip_changed', ['A']],
      ['chip_changed', ['B']],
      ['chip_changed', []],
    ]);
  });

  it('multi-select chips report in the order the values were added', () => {
    draw({ type: 'chip_group', id: 'c', options: ['A', 'B', 'C'], value: 'B' });
    fireEvent.click(screen.getByRole('button', { name: 'C' }));
    fireEvent.click(screen.getByRole('button', { name: 'A' }));
    expect(actions().at(-1)).toEqual(['chip_changed', ['B', 'C', 'A']]);
  });

  it('a rating of 3 of 5 fills three stars and reads 3/5; the fifth fills all until left', () => {
    const { container } = draw({ type: 'rating', id: 'r', value: 3 });
    const stars = () =>
      [...container.querySelectorAll('[data-part="star"]')].map((s) =>
        s.getAttribute('data-filled'),
      );
    expect(stars()).toEqual(['true', 'true', 'true', 'false', 'false']);
    expect(container.querySelector('[data-part="value"]')?.textContent).toBe('3/5');
    const fifth = container.querySelectorAll('[data-part="star"]')[4];
    if (!fifth?.parentElement) throw new Error('no fifth star');
    fireEvent.pointerEnter(fifth);
    expect(stars()).toEqual(Array(5).fill('true'));
    fireEvent.pointerLeave(fifth.parentElement);
    expect(stars()).toEqual(['true', 'true', 'true', 'false', 'false']);
    expect(actions()).toEqual([]);
  });

  it.each([
    [{ initialExpanded: 'all' }, [true, true, true]],
    [{ expandFirst: false }, [false, false, false]],
    [{}, [true, false, false]],
    [{ expanded: 2 }, [false, false, true]],
    [{ initialExpanded: [0, 2] }, [true, false, true]],
  ])('an accordion with %j opens %j', (fields, open) => {
    const sections = ['One', 'Two', 'Three'].map((title) => ({ title }));
    const { container } = draw({ type: 'accordion', id: 'a', sections, ...fields });
    const states = [...container.querySelectorAll('[data-part="section"]')].map(
      (s) => s.getAttribute('data-expanded') === 'true',
    );
    expect(states).toEqual(open);
  });

  it('draws a tab or section text as Markdown and an object as a node', () => {
    draw({
      type: 'tabs',
      id: 't',
      tabs: [
        { label: 'A', content: '**bold** text' },
        { label: 'B', child: { type: 'stepper' } },
      ],
    });
    expect(screen.getByText('bold').tagName).toBe('STRONG');
    fireEvent.click(screen.getByRole('tab', { name: 'B' }));
    expect(screen.getByRole('button', { name: '+' })).toBeTruthy();
    draw({ type: 'accordion', sections: [{ title: 'S', content: '- one\n- two' }] });
    expect(screen.getAllByRole('listitem').map((item) => item.textContent)).toEqual(['one', 'two']);
  });

  it('keeps its own value when the node changes under it', () => {
    const node = { type: 'stepper', id: 'n', value: 1 };
    const { rerender } = draw(node);
    fireEvent.click(screen.getByRole('button', { name: '+' }));
    rerender(<GeneratedContent widgetId="w1" data={{ components: [{ ...node, value: 50 }] }} />);
    expect(screen.getByText('2')).toBeTruthy();
  });
});
