import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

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
