import { apiBase } from './api-base';
import { invoke, isInApp } from './bridge';

type FetchFn = (input: RequestInfo | URL, init?: RequestInit) => Promise<Response>;

const RETRY_DELAY_MS = 500;
const LOOPBACK_NAMES = new Set(['127.0.0.1', 'localhost']);
// Statuses whose response may not carry a body: they are rebuilt without one
// rather than turned into a 200 that carries the shell's wrapper text.
const NULL_BODY_STATUSES = new Set([204, 205, 304]);

function urlText(input: RequestInfo | URL): string {
  if (typeof input === 'string') {
    return input;
  }
  if (input instanceof URL) {
    return input.href;
  }
  return input.url;
}

function effectivePort(url: URL): string {
  if (url.port) {
    return url.port;
  }
  return url.protocol === 'https:' ? '443' : '80';
}

/**
 * True when `url` names the agent itself (its host, or loopback for loopback,
 * and its port). Only the agent's own address goes through the shell's socket;
 * other local ports (a local model server, say) are real servers of their own
 * and are reached at their own address.
 */
export function isAgentAddress(url: URL): boolean {
  const sameHost =
    url.hostname === apiBase.host ||
    (LOOPBACK_NAMES.has(url.hostname) && LOOPBACK_NAMES.has(apiBase.host));
  return LOOPBACK_NAMES.has(url.hostname) && sameHost && effectivePort(url) === apiBase.port;
}

function bodyText(body: unknown): string | null {
  if (!body) {
    return null;
  }
  return typeof body === 'string' ? body : JSON.stringify(body);
}

interface ProxyAnswer {
  __status: number;
  __body: unknown;
}

function isProxyAnswer(value: unknown): value is ProxyAnswer {
  return (
    typeof value === 'object' &&
    value !== null &&
    '__body' in value &&
    typeof (value as { __status?: unknown }).__status === 'number'
  );
}

/** Turns the shell's answer text {"__status":…,"__body":"…"} into a response. */
export function responseFromProxyResult(result: unknown): Response {
  const text = typeof result === 'string' ? result : JSON.stringify(result);
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return new Response(text, { status: 200 });
  }
  if (isProxyAnswer(parsed)) {
    const status = parsed.__status;
    const raw = parsed.__body;
    try {
      if (NULL_BODY_STATUSES.has(status)) {
        return new Response(null, { status });
      }
      const body = raw === null || raw === undefined ? null : (bodyText(raw) ?? '');
      return new Response(body, { status });
    } catch {
      // A status the response object refuses (outside 200–599): keep the raw text.
    }
  }
  return new Response(text, { status: 200 });
}

let lastRequestId = 0;

function abortReason(signal: AbortSignal): Error {
  const reason: unknown = signal.reason;
  return reason instanceof Error
    ? reason
    : new DOMException('The request was aborted.', 'AbortError');
}

/**
 * Forwards one request through the shell. With a signal, the request carries
 * an id, and an abort cancels it in the shell (its connection to the agent is
 * closed, so it can no longer reach the agent late) before the call rejects
 * with the signal's reason.
 */
async function forwardToAgent(url: URL, init: RequestInit | undefined): Promise<Response> {
  const method = init?.method;
  const args: Record<string, unknown> = {
    method: method === undefined || method === '' ? 'GET' : method,
    endpoint: url.pathname + url.search,
    body: bodyText(init?.body),
  };
  const signal = init?.signal ?? undefined;
  if (!signal) {
    return responseFromProxyResult(await invoke('proxy_http_request', args));
  }
  signal.throwIfAborted();
  lastRequestId += 1;
  const requestId = `request-${String(Date.now())}-${String(lastRequestId)}`;
  let onAbort: (() => void) | undefined;
  const aborted = new Promise<never>((_resolve, reject) => {
    onAbort = () => {
      invoke('cancel_http_stream', { streamId: requestId }).catch(() => undefined);
      reject(abortReason(signal));
    };
    signal.addEventListener('abort', onAbort, { once: true });
  });
  try {
    const result = await Promise.race([
      invoke('proxy_http_request', { ...args, requestId }),
      aborted,
    ]);
    return responseFromProxyResult(result);
  } finally {
    if (onAbort) {
      signal.removeEventListener('abort', onAbort);
    }
  }
}

async function loadPluginFetch(): Promise<FetchFn> {
  return (await import('./http-plugin')).pluginFetch;
}

// A wait that an abort ends at once, with the signal's reason.
const wait = (ms: number, signal: AbortSignal | undefined) =>
  new Promise<void>((resolve, reject) => {
    if (!signal) {
      setTimeout(resolve, ms);
      return;
    }
    if (signal.aborted) {
      reject(abortReason(signal));
      return;
    }
    const onAbort = () => {
      clearTimeout(timer);
      reject(abortReason(signal));
    };
    const timer = setTimeout(() => {
      signal.removeEventListener('abort', onAbort);
      resolve();
    }, ms);
    signal.addEventListener('abort', onAbort, { once: true });
  });

/**
 * The one way the interface reaches the agent, with the contract of fetch.
 * Outside the application it is the browser's fetch. Inside, requests to the
 * agent's address are forwarded through the shell (headers are not passed on)
 * and other addresses go out through the HTTP plugin. A failed forward is
 * retried every 500 ms, up to `retries` times (callers leave it out), then the
 * last error is thrown; an error status from the agent is an answer, never
 * retried. An abort of `init.signal` ends the call at once with the signal's
 * reason: the forward in the shell is cancelled and no retry follows.
 */
export async function apiFetch(
  input: RequestInfo | URL,
  init?: RequestInit,
  retries = 10,
): Promise<Response> {
  if (!isInApp()) {
    return fetch(input, init);
  }
  let pluginFetch: FetchFn;
  try {
    const url = new URL(urlText(input));
    if (isAgentAddress(url)) {
      return await forwardToAgent(url, init);
    }
    pluginFetch = await loadPluginFetch();
  } catch (error) {
    if (init?.signal?.aborted) {
      throw abortReason(init.signal);
    }
    if (retries > 0) {
      console.warn(`[apiFetch] UDS proxy error, retrying in 500ms... (${retries} left)`, error);
      await wait(RETRY_DELAY_MS, init?.signal ?? undefined);
      return apiFetch(input, init, retries - 1);
    }
    console.error('[apiFetch] UDS proxy error:', error);
    throw error;
  }
  // Outside the retry on purpose: a failure of another server reaches the caller as it is.
  return pluginFetch(input, init);
}
