import { useEffect, useState } from 'react';
import { withTimeLimit } from '../lib/time-limit';
import { assetUrl } from '../platform/local-files';

// The web engine's media player cannot play `asset:` URLs, so local media is
// fetched through the asset scheme (which serves byte ranges) and played from
// a Blob URL of our own.

/** How long fetching one file may take: a local read, but of a large video. */
const BLOB_FETCH_MS = 60_000;
/** Beyond this a file is not held in memory to be played here. */
export const MAX_BLOB_BYTES = 512 * 1024 * 1024;

export interface BlobUrlState {
  /** The Blob URL to play, null while loading, after a failure or without a path. */
  url: string | null;
  /** Why the file could not be loaded, or null. */
  error: string | null;
}

export interface ByteRange {
  /** First byte, counted from 0. */
  start: number;
  /** Last byte, included; to the end when absent. */
  end?: number;
}

async function fetchBlob(path: string, range: ByteRange | undefined, signal: AbortSignal) {
  const headers: Record<string, string> = range
    ? { Range: `bytes=${range.start}-${range.end ?? ''}` }
    : {};
  const response = await fetch(await assetUrl(path), { headers, signal });
  if (!response.ok) throw new Error(`could not read ${path} (HTTP ${response.status})`);
  const declared = Number(response.headers.get('Content-Length') ?? 0);
  if (declared > MAX_BLOB_BYTES) throw new Error(`${path} is too large to play here`);
  const blob = await response.blob();
  if (blob.size > MAX_BLOB_BYTES) throw new Error(`${path} is too large to play here`);
  return blob;
}

/**
 * A Blob URL for the local file at `path` (optionally only `range` of it).
 * The URL is released when the path changes and on unmount; a fetch still
 * running then is cancelled.
 */
export function useBlobUrl(path: string | null, range?: ByteRange): BlobUrlState {
  const [state, setState] = useState<BlobUrlState & { path: string | null }>({
    path: null,
    url: null,
    error: null,
  });
  const start = range?.start;
  const end = range?.end;

  useEffect(() => {
    if (path === null) return;
    let url: string | null = null;
    let live = true;
    const controller = new AbortController();
    const part = start === undefined ? undefined : { start, ...(end !== undefined && { end }) };
    withTimeLimit(`reading ${path}`, BLOB_FETCH_MS, (signal) => {
      signal.addEventListener('abort', () => {
        controller.abort();
      });
      return fetchBlob(path, part, controller.signal);
    })
      .then((blob) => {
        if (!live) return;
        url = URL.createObjectURL(blob);
        setState({ path, url, error: null });
      })
      .catch((error: unknown) => {
        if (live)
          setState({
            path,
            url: null,
            error: String(error instanceof Error ? error.message : error),
          });
      });
    return () => {
      live = false;
      controller.abort();
      if (url) URL.revokeObjectURL(url);
    };
  }, [path, start, end]);

  // What an earlier path loaded is never shown for the current one.
  return state.path === path && path !== null
    ? { url: state.url, error: state.error }
    : { url: null, error: null };
}
