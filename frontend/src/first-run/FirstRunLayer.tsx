import { useEffect } from 'react';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { desktopStore } from '../desktop/desktop-store';
import { useStore } from '../lib/store';
import { attachFirstRun } from './check';
import { closeWizard, firstRunStore } from './first-run-store';
import { FirstRunWizard } from './LazyFirstRunWizard';

/** The desktop's first-run layer: the setup wizard while the check asks for it, after the intro. */
export function FirstRunLayer() {
  const wizard = useStore(firstRunStore, (s) => s.wizard);
  const intro = useStore(desktopStore, (s) => s.introActive);
  useEffect(attachFirstRun, []);
  if (!wizard || intro) return null;
  return (
    <ErrorBoundary>
      <FirstRunWizard onDone={closeWizard} />
    </ErrorBoundary>
  );
}
