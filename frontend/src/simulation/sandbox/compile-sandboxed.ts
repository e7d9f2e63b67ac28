import type { CompileSandboxed, Report } from './frame-program';

/**
 * Makes `compileSandboxed`, which reports its compile failures through `report`. It runs in a
 * sandbox frame (see frame-document.ts), so it refers to nothing outside itself.
 *
 * `compileSandboxed(code, params)` gives nothing for a value that is not a text or is blank.
 * Otherwise it makes a new function of the frame's global scope with the parameter names
 * `params`, whose body is the code after a preamble: strict mode, and 24 names of the global
 * object declared as empty locals, so that a bare `window` or `fetch` in the code finds nothing.
 * The names are no boundary (the frame is); they keep honest code from leaning on globals. A
 * syntax error is logged, reported as "code compile error: " and its message, and gives nothing.
 */
export function makeCompileSandboxed(report: Report): CompileSandboxed {
  const shadowed = [
    'window',
    'document',
    'globalThis',
    'self',
    'top',
    'parent',
    'frames',
    'opener',
    'fetch',
    'XMLHttpRequest',
    'WebSocket',
    'EventSource',
    'navigator',
    'location',
    'localStorage',
    'sessionStorage',
    'indexedDB',
    'caches',
    'require',
    'process',
    'module',
    'exports',
    'postMessage',
    'Worker',
  ];
  const preamble = '"use strict";\nvar ' + shadowed.join(',') + ';\n';
  return function compileSandboxed(code, params) {
    if (typeof code !== 'string' || code.trim() === '') {
      return undefined;
    }
    try {
      // Compiling the assistant's code is this function's whole purpose; it runs in the frame.
      // eslint-disable-next-line @typescript-eslint/no-implied-eval
      return new Function(...params, preamble + code) as (...args: unknown[]) => unknown;
    } catch (error) {
      console.error('[sim/sandbox] compile error:', error);
      const message = (error as { message?: unknown } | null)?.message;
      report(
        'code compile error: ' +
          (typeof message === 'string' && message !== '' ? message : String(error)),
      );
      return undefined;
    }
  };
}
