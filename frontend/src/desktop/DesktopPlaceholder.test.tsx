import { render, screen } from '@testing-library/react';
import { expect, it } from 'vitest';
import { DesktopPlaceholder } from './DesktopPlaceholder';

it('shows the product name as the page heading', () => {
  render(<DesktopPlaceholder />);

  expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('DevodIZ');
});
