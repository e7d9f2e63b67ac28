/**
 * Settles with `work`, or rejects with "{what} took longer than {ms} ms" once
 * `ms` have passed. Forwarded agent requests ignore abort signals, so a limit
 * has to be a race the caller wins by giving up; `onLimit` (an abort, say)
 * runs when the limit is reached, for the requests that do listen.
 */
export function withTimeLimit<T>(
  work: Promise<T>,
  ms: number,
  what = 'the request',
  onLimit?: () => void,
): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<never>((_resolve, reject) => {
    timer = setTimeout(() => {
      onLimit?.();
      reject(new Error(`${what} took longer than ${ms} ms`));
    }, ms);
  });
  return Promise.race([work, limit]).finally(() => {
    clearTimeout(timer);
  });
}
