import type { HLJSApi } from 'highlight.js';

// highlight.js with only the languages the preview names: one lazy chunk, asked
// for the first time a highlighted file shows.
let loading: Promise<HLJSApi> | undefined;

export function loadHighlighter(): Promise<HLJSApi> {
  loading ??= import('./highlight-languages').then(
    (module) => module.default,
    (error: unknown) => {
      loading = undefined;
      throw error;
    },
  );
  return loading;
}
