/** The rejection of work that ran past its time limit. */
export class TimeLimitError extends Error {
  constructor(what: string, ms: number) {
    super(`${what} took longer than ${ms} ms`);
    this.name = 'TimeLimitError';
  }
}

/**
 * Races `work` against a timer of `ms`. When the timer wins, the signal handed
 * to `work` is aborted (so a request that listens to it is cancelled, not just
 * no longer awaited) and the result rejects with a TimeLimitError naming
 * `what`. Leaves no timer behind.
 */
export function withTimeLimit<T>(
  what: string,
  ms: number,
  work: (signal: AbortSignal) => Promise<T>,
): Promise<T> {
  const controller = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<never>((_resolve, reject) => {
    timer = setTimeout(() => {
      const error = new TimeLimitError(what, ms);
      controller.abort(error);
      reject(error);
    }, ms);
  });
  return Promise.race([work(controller.signal), limit]).finally(() => {
    clearTimeout(timer);
  });
}
