import { useEffect, useState, useSyncExternalStore } from 'react';

/** A small state container: one per area or page, no library. */
export interface Store<S> {
  /** The current state; handlers and timers call this when they run, never a render-time copy. */
  get: () => S;
  /** Replaces the state with `next`, or with what `next` makes of the current one. */
  set: (next: S | ((current: S) => S)) => void;
  /** Calls `listener` after every change; returns the function that stops it. */
  subscribe: (listener: () => void) => () => void;
}

export function createStore<S>(initial: S): Store<S> {
  let state = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => state,
    set(next) {
      const value = typeof next === 'function' ? (next as (current: S) => S)(state) : next;
      if (Object.is(value, state)) {
        return;
      }
      state = value;
      for (const listener of [...listeners]) {
        listener();
      }
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

/**
 * Reads a slice of a store in a component, re-rendering when that slice
 * changes. The selector must return a stable value (a field, not a new object).
 */
export function useStore<S, T>(store: Store<S>, selector: (state: S) => T): T {
  return useSyncExternalStore(
    store.subscribe,
    () => selector(store.get()),
    () => selector(store.get()),
  );
}

/**
 * A value read by `read` from what `subscribe` follows, drawn at most once per animation
 * frame however often it changes: a burst of a thousand changes costs one render a frame,
 * not a thousand. `subscribe` and `read` must be stable (memoised) functions.
 */
export function useFrameValue<T>(
  subscribe: (listener: () => void) => () => void,
  read: () => T,
): T {
  const [value, setValue] = useState(read);
  useEffect(() => {
    let frame: number | undefined;
    const later = () => {
      if (frame !== undefined) return;
      frame = requestAnimationFrame(() => {
        frame = undefined;
        setValue(read);
      });
    };
    const stop = subscribe(later);
    // What changed between the first render and the subscription is drawn too.
    later();
    return () => {
      stop();
      if (frame !== undefined) cancelAnimationFrame(frame);
    };
  }, [subscribe, read]);
  return value;
}
