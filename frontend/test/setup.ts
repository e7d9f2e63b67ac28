import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';

// Testing Library unmounts between tests only when test globals are on; they
// are off here, so each rendered tree is removed explicitly.
afterEach(() => {
  cleanup();
});
