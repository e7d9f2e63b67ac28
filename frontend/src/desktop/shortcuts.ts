import { ownsKeys } from '../lib/key-targets';
import { desktopStore, moveSelectedWidget, switchWorkspace } from './desktop-store';
import type { SurfaceId } from './surface-ids';
import { flipSurface } from './surfaces';

/** Ctrl or Cmd with Shift and a letter (any case): the surface whose flag it flips. */
const SHIFT_LETTERS: Readonly<Record<string, SurfaceId>> = {
  v: 'clipboardHistory',
  s: 'screenshotTool',
  m: 'simulationStudio',
  c: 'codeStudio',
  b: 'browserApp',
};

/**
 * The desktop's shortcut for one key press, run when it matches; true when it
 * did. Text fields get no exception; an element marked `data-own-keys` does.
 */
export function runShortcut(event: KeyboardEvent): boolean {
  if (ownsKeys(event.target)) return false;
  if (event.key === 'PrintScreen') {
    flipSurface('screenshotTool');
    return true;
  }
  if (!(event.ctrlKey || event.metaKey)) return false;
  if (!event.shiftKey) {
    const index = ['1', '2', '3', '4'].indexOf(event.key);
    if (index < 0) return false;
    switchWorkspace(index);
    return true;
  }
  if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
    if (desktopStore.get().selectedWidget === null) return false;
    moveSelectedWidget(event.key === 'ArrowRight' ? 1 : -1);
    return true;
  }
  const surface = SHIFT_LETTERS[event.key.toLowerCase()];
  if (!surface) return false;
  flipSurface(surface);
  return true;
}

/** Listens for the desktop's shortcuts on the window; returns the function that stops it. */
export function listenForShortcuts(): () => void {
  const onKey = (event: KeyboardEvent) => {
    if (runShortcut(event)) event.preventDefault();
  };
  window.addEventListener('keydown', onKey);
  return () => {
    window.removeEventListener('keydown', onKey);
  };
}
