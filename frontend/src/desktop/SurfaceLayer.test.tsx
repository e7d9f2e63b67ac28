import { act, render } from '@testing-library/react';
import { useEffect } from 'react';
import { beforeEach, expect, it } from 'vitest';
import { desktopStore, resetDesktop } from './desktop-store';
import { SurfaceHolder } from './SurfaceLayer';
import { SURFACES, type SurfaceProps } from './surface-registry';
import { applySurfaceCommand, raiseSurface } from './surfaces';

const mounts: string[] = [];
function Probe({ zIndex }: SurfaceProps) {
  useEffect(() => {
    mounts.push('mount');
  }, []);
  return <span data-testid="probe" data-z={zIndex} />;
}

beforeEach(() => {
  resetDesktop();
  mounts.length = 0;
});

it('creates the browser anew when its task changes, not when it is raised', () => {
  const entry = SURFACES.find(([id]) => id === 'browserApp')?.[1];
  if (!entry) throw new Error('no browser entry');
  applySurfaceCommand('browserApp', 'open', { task: 'a' });
  const view = render(<SurfaceHolder id="browserApp" entry={{ ...entry, component: Probe }} />);
  const holder = view.container.querySelector('[data-surface="browserApp"]');
  expect(holder?.getAttribute('data-z')).toBe('41');
  act(() => {
    raiseSurface('codeStudio');
    applySurfaceCommand('browserApp', 'open', { task: 'a' });
  });
  expect(view.getByTestId('probe').dataset.z).toBe('42');
  expect(mounts).toEqual(['mount']);
  act(() => {
    applySurfaceCommand('browserApp', 'open', { task: 'b' });
  });
  expect(mounts).toEqual(['mount', 'mount']);
  expect(desktopStore.get().openParams.browserApp).toEqual({ task: 'b' });
});
