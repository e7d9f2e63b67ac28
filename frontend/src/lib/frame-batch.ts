/** Gathers items that arrive one by one and hands them over together, once a frame. */
export interface FrameBatch<T> {
  /** Adds `item`; the batch is taken at the next frame, or at once when it is full. */
  push: (item: T) => void;
  /** Takes what is gathered now. */
  flush: () => void;
  /** Drops what is gathered and the frame asked for; later pushes gather anew. */
  cancel: () => void;
}

/**
 * A page that draws no frames (hidden, or busy for long) still takes its batch this long after
 * its first item, so that what arrives is never held back without end.
 */
const FRAME_BATCH_LATEST_MS = 250;

/**
 * Hands the items pushed since the last frame to `take`, in the order they came, once per
 * animation frame: a burst of a thousand events becomes one state change and one render a frame
 * rather than a thousand. At `limit` items the batch is taken at once, which bounds what is held.
 */
export function createFrameBatch<T>(take: (items: T[]) => void, limit: number): FrameBatch<T> {
  let items: T[] = [];
  let frame: number | undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const unschedule = () => {
    if (frame !== undefined) cancelAnimationFrame(frame);
    if (timer !== undefined) clearTimeout(timer);
    frame = undefined;
    timer = undefined;
  };
  const flush = () => {
    unschedule();
    if (items.length === 0) return;
    const batch = items;
    items = [];
    take(batch);
  };
  return {
    push(item) {
      items.push(item);
      if (items.length >= limit) {
        flush();
        return;
      }
      if (frame !== undefined) return;
      frame = requestAnimationFrame(flush);
      timer = setTimeout(flush, FRAME_BATCH_LATEST_MS);
    },
    flush,
    cancel() {
      unschedule();
      items = [];
    },
  };
}
