import { invoke } from './bridge';
import { toBase64, toBytes } from './bytes';

// Loaded on first use by apiFetch for every address that is not the agent's:
// the request goes out from the native side, so it is not bound by the page's
// cross-origin rules and the plugin's URL scope applies instead.

interface BodyPiece {
  /** Base64 text of the bytes received since the last read. */
  data?: string | null;
  done: boolean;
}

interface SendAnswer {
  status: number;
  statusText?: string;
  url?: string;
  headers?: [string, string][];
  /** The resource id of the response body. */
  rid: number;
}

const NULL_BODY_STATUSES = new Set([204, 205, 304]);

function abortError(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException('The operation was aborted.', 'AbortError');
}

function ignore(): undefined {
  return undefined;
}

/**
 * fetch through the HTTP plugin: "fetch" opens the request (its body as
 * Base64), "fetch_send" answers with the head, "fetch_read_body" gives the
 * body piece by piece until `done`. An abort cancels the request or the body
 * on the native side. Rejects like fetch: with the plugin's error text, or
 * with the abort reason.
 */
export async function pluginFetch(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
  const request = new Request(input, init);
  const signal = init?.signal ?? (input instanceof Request ? input.signal : undefined);
  if (signal?.aborted) {
    throw abortError(signal);
  }
  const payload = new Uint8Array(await request.arrayBuffer());
  const rid = await invoke<number>('plugin:http|fetch', {
    clientConfig: {
      method: request.method,
      url: request.url,
      headers: [...request.headers.entries()],
      data: payload.length > 0 ? toBase64(payload) : null,
    },
  });
  const cancelRequest = () => {
    invoke('plugin:http|fetch_cancel', { rid }).catch(ignore);
  };
  signal?.addEventListener('abort', cancelRequest, { once: true });
  let head: SendAnswer;
  try {
    head = await invoke<SendAnswer>('plugin:http|fetch_send', { rid });
  } finally {
    signal?.removeEventListener('abort', cancelRequest);
  }
  const cancelBody = () => {
    invoke('plugin:http|fetch_cancel_body', { rid: head.rid }).catch(ignore);
  };
  if (signal?.aborted) {
    cancelBody();
    throw abortError(signal);
  }
  signal?.addEventListener('abort', cancelBody, { once: true });
  const body = NULL_BODY_STATUSES.has(head.status)
    ? null
    : new ReadableStream<Uint8Array>({
        async pull(controller) {
          const piece = await invoke<BodyPiece>('plugin:http|fetch_read_body', { rid: head.rid });
          const bytes = piece.data ? toBytes(piece.data) : new Uint8Array();
          if (bytes.length > 0) {
            controller.enqueue(bytes);
          }
          if (piece.done) {
            signal?.removeEventListener('abort', cancelBody);
            controller.close();
          }
        },
        async cancel() {
          await invoke('plugin:http|fetch_cancel_body', { rid: head.rid }).catch(ignore);
        },
      });
  const response = new Response(body, {
    status: head.status,
    statusText: head.statusText ?? '',
    headers: head.headers ?? [],
  });
  if (head.url) {
    Object.defineProperty(response, 'url', { value: head.url });
  }
  return response;
}
