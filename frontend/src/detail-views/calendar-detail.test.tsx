import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import CalendarDetail from './CalendarDetail';

afterEach(() => {
  vi.useRealTimers();
});

const titles = () => screen.queryAllByTestId('calendar-event').map((e) => e.textContent);

describe('CalendarDetail', () => {
  it('a Saturday has no events; the next Monday the samples; given events replace today only', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 11, 19, 10, 0)); // a Saturday
    const view = render(<CalendarDetail props={{}} onClose={vi.fn()} />);
    screen.getByText('0 events');
    screen.getByText('No events for this day');
    fireEvent.click(screen.getByLabelText('Monday, December 21'));
    screen.getByText('2 events');
    expect(titles()).toEqual([
      expect.stringContaining('Team Sync'),
      expect.stringContaining('Design Review'),
    ]);
    const dot = screen.getAllByTestId('calendar-event')[0]?.querySelector('[data-colour]');
    expect(dot?.getAttribute('data-colour')).toBe('#4CAF50');
    view.unmount();

    vi.setSystemTime(new Date(2026, 11, 21, 9, 0)); // that Monday
    const given = [{ time: '08:00', text: 'Given', color: 'red', location: 'Home' }];
    render(<CalendarDetail props={{ events: given }} onClose={vi.fn()} />);
    screen.getByText('1 event');
    expect(titles()).toEqual([expect.stringContaining('Given')]);
    fireEvent.click(screen.getByLabelText('Wednesday, December 23'));
    expect(titles()).toEqual([
      expect.stringContaining('Team Sync'),
      expect.stringContaining('Design Review'),
    ]);
  });
});
