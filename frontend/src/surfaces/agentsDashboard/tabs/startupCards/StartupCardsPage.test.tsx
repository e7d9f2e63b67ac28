import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { StartupCardsPage } from './StartupCardsPage';
import { CARDS_CONFIG_KEY } from './startup-cards';

const switches = () =>
  screen.getAllByRole('switch').map((element) => element.getAttribute('aria-checked'));

describe('the Startup Cards page', () => {
  afterEach(() => {
    localStorage.clear();
  });

  it.each([
    ['nothing stored', null],
    ['text that is not JSON', 'email,news'],
    ['JSON that is not a list', '{"email":true}'],
  ])('%s: all seven on, and the stored text untouched until a switch changes', (_what, stored) => {
    if (stored !== null) localStorage.setItem(CARDS_CONFIG_KEY, stored);
    render(<StartupCardsPage />);
    expect(switches()).toEqual(Array(7).fill('true'));
    expect(localStorage.getItem(CARDS_CONFIG_KEY)).toBe(stored);
    fireEvent.click(screen.getByRole('switch', { name: 'Top News' }));
    expect(JSON.parse(localStorage.getItem(CARDS_CONFIG_KEY) ?? '')).toEqual([
      'email',
      'calendar',
      'weather',
      'offers',
      'map',
      'team',
    ]);
  });

  it('a stored list turns on exactly its kinds; switching one on keeps the order', () => {
    localStorage.setItem(CARDS_CONFIG_KEY, JSON.stringify(['team', 'email', 'bogus', 3]));
    render(<StartupCardsPage />);
    expect(switches()).toEqual(['true', 'false', 'false', 'false', 'false', 'false', 'true']);
    fireEvent.click(screen.getByRole('switch', { name: 'Local Weather' }));
    expect(JSON.parse(localStorage.getItem(CARDS_CONFIG_KEY) ?? '')).toEqual([
      'email',
      'weather',
      'team',
    ]);
  });
});
