import { useLayoutEffect, useRef } from 'react';
import { useStore } from '../lib/store';
import { desktopStore, runLayout } from './desktop-store';

/**
 * Places the current workspace's widgets whenever their number, the layer's
 * logical size or the intro flag differ from the last run, and only then: a
 * dragged widget keeps its place until the next run.
 */
export function useLayoutRuns(width: number, height: number): void {
  const count = useStore(desktopStore, (s) => s.workspaces[s.current]?.widgets.length ?? 0);
  const intro = useStore(desktopStore, (s) => s.introActive);
  const last = useRef('');
  useLayoutEffect(() => {
    const run = `${count} ${width} ${height} ${intro}`;
    if (run === last.current) return;
    last.current = run;
    runLayout(width, height);
  }, [count, width, height, intro]);
}
