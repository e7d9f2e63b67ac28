import { cleanup, configure } from '@testing-library/react';
import { ReadableStream } from 'node:stream/web';
import { afterEach } from 'vitest';

// Each file's document lives in a context of its own inside a shared worker (the pool's choice:
// jsdom is loaded once per worker rather than once per file). Such a context lacks Node's web
// streams, which the HTTP plugin's responses are built on, so they are handed in here.
if (!('ReadableStream' in globalThis)) {
  Object.assign(globalThis, { ReadableStream });
}

// Testing Library unmounts between tests only when test globals are on; they
// are off here, so each rendered tree is removed explicitly.
afterEach(() => {
  cleanup();
});

// findBy* and waitFor give up after 1 s by default; a lazy chunk's first load in jsdom takes
// longer than that when CI runs every file on two loaded cores (a tab's chunk took over 5 s on a
// loaded eight-core run). A passing wait ends as soon as its element is there, so the longer
// bound only matters for a wait that would fail anyway; it stays under the test's own 20 s.
configure({ asyncUtilTimeout: 15_000 });
