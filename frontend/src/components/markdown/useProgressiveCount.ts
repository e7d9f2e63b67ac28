import { useEffect, useState } from 'react';

// Characters drawn per frame: about what the engine lays out well inside a
// 50 ms frame on a slow machine, Markdown or plain text alike.
export const CHARACTERS_PER_FRAME = 16 * 1024;

// How many parts, from `from`, fit in one frame's budget (always at least one).
function partsWithin(sizes: readonly number[], from: number): number {
  let count = 0;
  let budget = CHARACTERS_PER_FRAME;
  for (const size of sizes.slice(from)) {
    if (count > 0 && size > budget) {
      break;
    }
    budget -= size;
    count += 1;
  }
  return count;
}

/**
 * How many of the parts (given by their sizes in characters) to draw now: a
 * frame's budget at once, then one more budget each animation frame until
 * all are drawn, so a long text never holds the page for more than a frame.
 * Parts added later (a stream) are drawn on the following frames.
 */
export function useProgressiveCount(sizes: readonly number[]): number {
  const [shown, setShown] = useState(() => partsWithin(sizes, 0));
  useEffect(() => {
    if (shown >= sizes.length) {
      return;
    }
    const frame = requestAnimationFrame(() => {
      setShown(shown + partsWithin(sizes, shown));
    });
    return () => {
      cancelAnimationFrame(frame);
    };
  }, [shown, sizes]);
  return Math.min(shown, sizes.length);
}
