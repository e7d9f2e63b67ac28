import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { fileKind, messageTime } from './file-kinds';
import { UserInputCard } from './UserInputCard';

describe('the user-input card', () => {
  it('shows the first six of eight options and answers once with one', () => {
    const respond = vi.fn();
    render(
      <UserInputCard
        data={{ options: ['1', '2', '3', '4', '5', '6', '7', '8'] }}
        interactive
        respond={respond}
      />,
    );
    expect(screen.getByText('Input needed')).toBeTruthy();
    expect(screen.getByText('I need a bit more information.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: '7' })).toBeNull();
    expect(screen.getByRole('button', { name: '6' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '3' }));
    fireEvent.click(screen.getByRole('button', { name: '4' }));
    expect(respond.mock.calls).toEqual([['3']]);
    expect(screen.getByText('Answer sent')).toBeTruthy();
    expect(screen.getByRole('button', { name: '4' })).toHaveProperty('disabled', true);
  });

  it('answers two filled fields as two "label: value" lines, by Enter too', () => {
    const respond = vi.fn();
    render(
      <UserInputCard
        data={{ fields: [{ label: 'City' }, { label: 'Days', placeholder: 'how many' }] }}
        interactive
        respond={respond}
      />,
    );
    expect(screen.queryByPlaceholderText('Type your answer...')).toBeNull();
    const [city, days] = screen.getAllByRole('textbox');
    if (!city || !days) throw new Error('two fields expected');
    fireEvent.keyDown(city, { key: 'Enter' });
    expect(respond).not.toHaveBeenCalled();
    fireEvent.change(city, { target: { value: '  Lyon ' } });
    fireEvent.change(days, { target: { value: '3' } });
    fireEvent.keyDown(days, { key: 'Enter' });
    expect(respond.mock.calls).toEqual([['City: Lyon\nDays: 3']]);
  });

  it.each([
    ['no free text, fields or options', { allow_free_text: false }, true],
    ['not interactive', { question: 'q?' }, false],
  ])('sends nothing when %s', (_name, cardData, interactive) => {
    const respond = vi.fn();
    render(<UserInputCard data={cardData} interactive={interactive} respond={respond} />);
    for (const box of screen.queryAllByRole('textbox')) {
      fireEvent.change(box, { target: { value: 'x' } });
      fireEvent.keyDown(box, { key: 'Enter' });
    }
    for (const button of screen.queryAllByRole('button')) fireEvent.click(button);
    expect(respond).not.toHaveBeenCalled();
    if (!interactive) expect(screen.getByText('Answered in the conversation below.')).toBeTruthy();
  });
});

describe('file kinds and times', () => {
  it.each([
    [{ name: 'report.final.XLSX' }, 'Excel', '#2E7D32'],
    [{ name: 'x.bin', extension: 'csv' }, 'CSV', '#2E7D32'],
    [{ name: 'a.doc' }, 'Word', '#1565C0'],
    [{ name: 'deck.PPT' }, 'PowerPoint', '#E65100'],
    [{ name: 'p.jpeg' }, 'Image', '#7B1FA2'],
    [{ name: 'notes.md' }, 'Markdown', '#546E7A'],
    [{ name: 'data.parquet' }, 'PARQUET', '#8E8E93'],
  ])('%o is %s', (file, kind, color) => {
    expect(fileKind(file)).toEqual({ kind, color });
  });

  it('shows no time for a zero or missing timestamp', () => {
    expect(messageTime(0)).toBe('');
    expect(messageTime(undefined)).toBe('');
    expect(messageTime(1_700_000_000)).toMatch(/\d\d.\d\d/);
  });
});
