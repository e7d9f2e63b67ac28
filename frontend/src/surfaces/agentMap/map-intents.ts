// The intents of one map window: queued until the map has loaded, then run in
// arrival order, without one waiting for another.
import type { SurfaceParams } from '../surface-contract';

export type Intent = SurfaceParams;

export interface IntentQueue {
  /** Runs `intent` now when the map is ready, else keeps it for later. */
  offer(intent: Intent): void;
  /** The map is ready: runs `first` (the intents that opened the window), then the kept ones. */
  ready(first: readonly Intent[]): void;
  /** The window closes: whatever is still kept is dropped, and nothing runs any more. */
  close(): void;
}

/** Intents kept at most while a map loads; a flood beyond it drops the oldest. */
export const MAX_QUEUED_INTENTS = 100;

export function intentQueue(run: (intent: Intent) => void): IntentQueue {
  let loaded = false;
  let closed = false;
  let kept: Intent[] = [];
  return {
    offer(intent) {
      if (closed) return;
      if (loaded) {
        run(intent);
        return;
      }
      kept.push(intent);
      if (kept.length > MAX_QUEUED_INTENTS) kept.shift();
    },
    ready(first) {
      if (closed || loaded) return;
      loaded = true;
      const all = [...first, ...kept];
      kept = [];
      for (const intent of all) run(intent);
    },
    close() {
      closed = true;
      kept = [];
    },
  };
}
