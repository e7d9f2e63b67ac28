import { takeEventLines } from './event-lines';

type FetchFn = (input: string, init?: RequestInit) => Promise<Response>;

/** The pause before the stream is opened again after any end, as the shell's own stream waits. */
export const EVENT_STREAM_RECONNECT_MS = 2_000;

const wait = (ms: number, signal: AbortSignal) =>
  new Promise<void>((resolve) => {
    const timer = setTimeout(done, ms);
    function done() {
      clearTimeout(timer);
      signal.removeEventListener('abort', done);
      resolve();
    }
    signal.addEventListener('abort', done);
  });

async function readOnce(
  url: string,
  fetchFn: FetchFn,
  onLine: (line: string) => void,
  signal: AbortSignal,
): Promise<void> {
  const response = await fetchFn(url, { signal });
  const reader = response.body?.getReader();
  if (!reader) {
    return;
  }
  // One decoder for the whole response: a character split across two reads
  // arrives whole. An unterminated last line is dropped with the connection.
  const decoder = new TextDecoder();
  let buffer = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) {
      return;
    }
    buffer += decoder.decode(value, { stream: true });
    const { lines, rest } = takeEventLines(buffer);
    buffer = rest;
    for (const line of lines) {
      onLine(line);
    }
  }
}

/**
 * Reads the agent's event stream over plain HTTP, for a page that runs in a
 * browser without the shell (the test build only): each event line goes to
 * `onLine`; after every end or failure the stream is opened again 2 s later,
 * until `signal` aborts.
 */
export async function followEventStream(
  url: string,
  onLine: (line: string) => void,
  signal: AbortSignal,
  fetchFn: FetchFn = (input, init) => fetch(input, init),
): Promise<void> {
  while (!signal.aborted) {
    try {
      await readOnce(url, fetchFn, onLine, signal);
    } catch {
      // Refused, reset or aborted: the same pause as after a clean end.
    }
    await wait(EVENT_STREAM_RECONNECT_MS, signal);
  }
}
