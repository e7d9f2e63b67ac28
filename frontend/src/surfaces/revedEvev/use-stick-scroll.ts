import { useCallback, useEffect, useRef, useState } from 'react';

// Within this distance of its end the list counts as stuck to the bottom.
const STICK_DISTANCE_PX = 80;
// "Latest" shows only when the content is this much taller than the viewport.
const LATEST_MIN_OVERFLOW_PX = 200;

/**
 * The message list's scrolling: new content moves it to its end on the next frame while it
 * is stuck there, or when forced; "Latest" shows while it is scrolled up from a long end.
 */
export function useStickScroll() {
  const listRef = useRef<HTMLDivElement>(null);
  const stickRef = useRef(true);
  const [latestShown, setLatestShown] = useState(false);

  // One pending move to the end at a time: each reads the list's height, a layout.
  const frameRef = useRef<number | undefined>(undefined);
  const scroll = useCallback((force: boolean) => {
    if (force) stickRef.current = true;
    if (!stickRef.current || frameRef.current !== undefined) return;
    frameRef.current = requestAnimationFrame(() => {
      frameRef.current = undefined;
      const el = listRef.current;
      if (el && stickRef.current) el.scrollTop = el.scrollHeight;
    });
  }, []);
  useEffect(
    () => () => {
      if (frameRef.current !== undefined) cancelAnimationFrame(frameRef.current);
    },
    [],
  );

  const onListScroll = useCallback(() => {
    const el = listRef.current;
    if (!el) return;
    const fromEnd = el.scrollHeight - el.scrollTop - el.clientHeight;
    stickRef.current = fromEnd <= STICK_DISTANCE_PX;
    setLatestShown(
      fromEnd > STICK_DISTANCE_PX && el.scrollHeight - el.clientHeight > LATEST_MIN_OVERFLOW_PX,
    );
  }, []);

  return { listRef, scroll, onListScroll, latestShown };
}
