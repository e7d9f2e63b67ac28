import { act, render } from '@testing-library/react';
import { useEffect } from 'react';
import { beforeEach, expect, it } from 'vitest';
import type { SurfaceProps } from '../surfaces/surface-contract';
import { desktopStore, resetDesktop } from './desktop-store';
import { SurfaceHolder } from './SurfaceLayer';
import { applySurfaceCommand, raiseSurface } from './surfaces';

const mounts: string[] = [];
const renders: string[] = [];
function Probe({ zIndex }: SurfaceProps) {
  renders.push('render');
  useEffect(() => {
    mounts.push('mount');
  }, []);
  return <span data-testid="probe" data-z={zIndex} />;
}

beforeEach(() => {
  resetDesktop();
  mounts.length = 0;
  renders.length = 0;
});

it('creates the browser anew when its task changes, not when it is raised', () => {
  applySurfaceCommand('browserApp', 'open', { task: 'a' });
  const view = render(<SurfaceHolder id="browserApp" component={Probe} />);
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

it('leaves a surface alone while the desktop changes what it does not read', () => {
  applySurfaceCommand('codeStudio', 'open', { projectPath: '/p', projectName: 'p' });
  render(<SurfaceHolder id="codeStudio" component={Probe} />);
  const before = renders.length;
  act(() => {
    desktopStore.set((s) => ({ ...s, selectedWidget: 'w1', layerSize: { width: 1, height: 1 } }));
  });
  expect(renders.length).toBe(before);
  act(() => {
    raiseSurface('browserApp');
    raiseSurface('codeStudio');
  });
  expect(renders.length).toBe(before + 1);
});
