import { useCallback, useEffect, useRef, useState } from 'react';
import { useStore } from '../lib/store';
import { desktopStore } from './desktop-store';
import { startFirstRunCheck } from './first-run-check';
import { endIntro } from './reveal';
import { StartupToasts } from './StartupToasts';

/** From the finish to the intro's end: the layer's slide (1 s) and a little more. */
const INTRO_EXIT_MS = 1200;
const SLIDE = '1s cubic-bezier(0.65, 0, 0.35, 1)';

/**
 * The start-up intro, once per page: while it runs, a layer above every
 * surface holds the toasts and catches the pointer (keyboard shortcuts still
 * work, they listen on the window). On the toasts' finish it slides away and
 * lets the pointer through; 1200 ms later it is removed, the intro ends (the
 * widgets made meanwhile are revealed) and the first-run check starts.
 * Unmounting cancels whatever is pending.
 */
export function IntroLayer() {
  const active = useStore(desktopStore, (s) => s.introActive);
  const [finishing, setFinishing] = useState(false);
  // Timed from the finish itself, not from the render that follows it.
  const exit = useRef<{ timer?: ReturnType<typeof setTimeout>; cancelReveal?: () => void }>({});
  const finish = useCallback(() => {
    setFinishing(true);
    const pending = exit.current;
    if (pending.timer !== undefined) return;
    pending.timer = setTimeout(() => {
      pending.cancelReveal = endIntro();
      startFirstRunCheck();
    }, INTRO_EXIT_MS);
  }, []);

  useEffect(() => {
    const pending = exit.current;
    return () => {
      clearTimeout(pending.timer);
      pending.cancelReveal?.();
    };
  }, []);

  if (!active) return null;
  return (
    <div
      data-testid="intro-layer"
      data-phase={finishing ? 'finishing' : 'running'}
      className="fixed inset-0 z-overlay"
      style={{
        pointerEvents: finishing ? 'none' : 'auto',
        transform: finishing ? 'translateX(-150%)' : 'translateX(0)',
        opacity: finishing ? 0 : 1,
        transition: `transform ${SLIDE}, opacity ${SLIDE}`,
      }}
    >
      <StartupToasts onFinish={finish} />
    </div>
  );
}
