import { useSyncExternalStore } from 'react';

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
