import type { Report } from './frame-program';

/** A wrapper that calls a function until it has failed `limit` times; see `makeGuardRuntime`. */
export type GuardRuntime = <T, A extends unknown[]>(
  fn: ((this: T, ...args: A) => unknown) | null | undefined,
  tag?: string,
  limit?: number,
) => (this: T, ...args: A) => unknown;

/**
 * Makes `guardRuntime`, which reports through `report`. Self-contained, so that a sandbox frame
 * can run it too (see frame-document.ts).
 *
 * `guardRuntime(fn, tag = "sim", limit = 3)` returns a wrapper that calls `fn` with the same
 * receiver and arguments and returns its result. Each throw is logged with its count; the one
 * that reaches `limit` (in all, not in a row) also logs a warning, is reported once as
 * "{tag} runtime error: {message}", and switches `fn` off for good. Without `fn` the wrapper
 * does nothing.
 */
export function makeGuardRuntime(report: Report): GuardRuntime {
  return function guardRuntime(fn, tag = 'sim', limit = 3) {
    let errors = 0; // never reset
    let disabled = false;
    return function guarded(this, ...args) {
      if (!fn || disabled) {
        return undefined;
      }
      try {
        return fn.apply(this, args);
      } catch (error) {
        errors += 1;
        console.error(`[${tag}] runtime error (${errors}/${limit}):`, error);
        if (errors >= limit) {
          disabled = true;
          console.warn(`[${tag}] disabled after ${limit} errors.`);
          const message = (error as { message?: unknown } | null)?.message;
          report(
            tag +
              ' runtime error: ' +
              (typeof message === 'string' && message !== '' ? message : String(error)),
          );
        }
        return undefined;
      }
    };
  };
}
