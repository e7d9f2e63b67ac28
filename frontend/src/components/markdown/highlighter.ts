import { useEffect } from 'react';
import type { Refractor } from 'refractor/core';
import { createStore, useStore } from '../../lib/store';

// The highlighter with every language it knows is large, so it loads as its
// own chunk when the first tagged code block shows; until then blocks draw
// unhighlighted in the same dark box.
const loaded = createStore<Refractor | undefined>(undefined);
let loading: Promise<void> | undefined;

/** Starts loading the highlighter (once); resolves when it is ready or has failed. */
export function loadHighlighter(): Promise<void> {
  loading ??= import('./highlighter-languages').then(
    (module) => {
      loaded.set(module.default);
    },
    (error: unknown) => {
      console.error('[MarkdownView] the highlighter did not load', error);
      // The next tagged block tries again.
      loading = undefined;
    },
  );
  return loading;
}

/** The highlighter once loaded; asks for it on first use. */
export function useHighlighter(): Refractor | undefined {
  const highlighter = useStore(loaded, (state) => state);
  useEffect(() => {
    if (!highlighter) {
      void loadHighlighter();
    }
  }, [highlighter]);
  return highlighter;
}
