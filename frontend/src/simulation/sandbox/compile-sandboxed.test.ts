import { describe, expect, it, vi } from 'vitest';
import { makeCompileSandboxed } from './compile-sandboxed';

describe('compileSandboxed', () => {
  it('makes a function of the given parameters that finds the shadowed names empty', () => {
    const report = vi.fn();
    const compile = makeCompileSandboxed(report);
    const fn = compile(
      'return [a + b, typeof window, typeof document, typeof fetch, typeof localStorage, ' +
        'typeof Worker, typeof postMessage, Math.max(a, b), typeof console.log]',
      ['a', 'b'],
    );
    expect(fn?.(2, 3)).toEqual([
      5,
      'undefined',
      'undefined',
      'undefined',
      'undefined',
      'undefined',
      'undefined',
      3,
      'function',
    ]);
    // Strict mode: a stray assignment is an error, not a new global.
    expect(() => compile('leaked = 1', [])?.()).toThrow(ReferenceError);
    expect(report).not.toHaveBeenCalled();
  });

  it('gives nothing for no code, and logs and reports a syntax error once', () => {
    const report = vi.fn();
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const compile = makeCompileSandboxed(report);
    for (const nothing of [undefined, 42, '', '  \n ', { code: 'x' }]) {
      expect(compile(nothing, [])).toBeUndefined();
    }
    expect(report).not.toHaveBeenCalled();

    expect(compile('function (', ['p'])).toBeUndefined();
    expect(log).toHaveBeenCalledTimes(1);
    expect(log.mock.calls[0]?.[0]).toBe('[sim/sandbox] compile error:');
    expect(report).toHaveBeenCalledTimes(1);
    expect(report.mock.calls[0]?.[0]).toMatch(/^code compile error: \S/);
  });
});
