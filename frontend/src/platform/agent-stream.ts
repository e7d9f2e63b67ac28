import { invoke } from './commands';
import { Channel } from './bridge';

/**
 * Streams one request's answer body from the agent through the shell: each
 * piece (whole UTF-8 characters) goes to `onPiece` in order. Resolves at the
 * end of the body or once the stream was cancelled; rejects with the
 * transport's error text.
 */
export async function proxyAgentStream(
  request: { method: string; endpoint: string; body: string | null; streamId: string },
  onPiece: (piece: unknown) => void,
): Promise<void> {
  const onChunk = new Channel(onPiece);
  await invoke('proxy_http_stream', { ...request, onChunk });
}

/** Ends a stream started with `proxyAgentStream` at its next piece; never fails. */
export function cancelAgentStream(streamId: string): void {
  invoke('cancel_http_stream', { streamId }).catch(() => undefined);
}
