import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import ClipboardHistory from './ClipboardHistory';
import { clipboardStore, startClipboardFeed } from './clipboard-store';

const props = { id: 'clipboardHistory', zIndex: 25, onClose: vi.fn(), onFocus: vi.fn() } as const;

afterEach(() => {
  clipboardStore.clearHistory();
});

describe('ClipboardHistory', () => {
  it('shows the empty state, then previews, sizes and the count', () => {
    render(<ClipboardHistory {...props} />);
    screen.getByText('Nothing copied yet');
    act(() => {
      clipboardStore.add('x'.repeat(200));
      clipboardStore.add('two\nlines');
    });
    screen.getByText(`${'x'.repeat(120)}…`);
    screen.getByText('200 chars');
    screen.getByLabelText('Several lines');
    screen.getByText('2 items');
  });

  it('removing the first shown row under a filter removes that entry only', () => {
    for (const text of ['apple pie', 'banana', 'apple juice', 'cherry']) clipboardStore.add(text);
    render(<ClipboardHistory {...props} />);
    const field = screen.getByLabelText<HTMLInputElement>('Search clipboard');
    for (const key of ['a', 'p', 'p']) {
      fireEvent.change(field, { target: { value: field.value + key } });
    }
    const rows = screen.getAllByRole('listitem');
    expect(rows.map((row) => row.textContent)).toEqual([
      expect.stringContaining('apple juice'),
      expect.stringContaining('apple pie'),
    ]);
    fireEvent.click(within(rows[0] ?? document.body).getByTitle('Remove'));
    expect(clipboardStore.history.map((entry) => entry.text)).toEqual([
      'cherry',
      'banana',
      'apple pie',
    ]);
    screen.getByText('3 items');
    fireEvent.change(field, { target: { value: 'zzz' } });
    screen.getByText('No matches found');
  });

  it('takes a copy of selected page text and of a field selection', () => {
    const stop = startClipboardFeed();
    render(
      <div>
        <p>Selected words here</p>
        <input aria-label="field" defaultValue="inside the field" />
      </div>,
    );
    const range = document.createRange();
    range.selectNodeContents(screen.getByText('Selected words here'));
    window.getSelection()?.removeAllRanges();
    window.getSelection()?.addRange(range);
    document.dispatchEvent(new Event('copy'));
    const input = screen.getByLabelText<HTMLInputElement>('field');
    input.focus();
    input.setSelectionRange(7, 10);
    document.dispatchEvent(new Event('copy'));
    stop();
    document.dispatchEvent(new Event('copy'));
    expect(clipboardStore.history.map((entry) => entry.text)).toEqual([
      'the',
      'Selected words here',
    ]);
  });
});
