import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch, isAgentAddress } from '../../platform/api-fetch';

/** A data source or a "fetch" stage answers within this, or the attempt is given up. */
export const DATA_FETCH_LIMIT_MS = 10_000;

/**
 * The agent's settings hold every stored key and password; a widget that shows
 * its source's JSON would print them on the desktop, so no data source may name it.
 */
const REFUSED_AGENT_PATHS = ['/api/settings'];

/** A source that begins with "http" as it is, any other after the agent's base address. */
export function sourceUrl(source: string): string {
  return source.startsWith('http') ? source : `${baseUrl}${source}`;
}

/** The agent path that `url` names when it is one no source may read, else null. */
export function refusedAgentPath(url: URL): string | null {
  if (!isAgentAddress(url)) return null;
  let path: string;
  try {
    path = decodeURIComponent(url.pathname);
  } catch {
    path = url.pathname;
  }
  // "/api/settings/" and "/api//settings" reach the same route on many servers.
  const normal = path.replace(/\/+/g, '/').replace(/\/$/, '');
  return REFUSED_AGENT_PATHS.find((refused) => refused === normal) ?? null;
}

/** The rejection of a source that may not be read; nothing was requested. */
export class SourceNotAllowedError extends Error {
  constructor(path: string) {
    super(`Source not allowed: ${path}`);
    this.name = 'SourceNotAllowedError';
  }
}

/** A reply whose status is not a success. */
export class HttpStatusError extends Error {
  readonly status: number;
  constructor(status: number) {
    super(`HTTP ${status}`);
    this.name = 'HttpStatusError';
    this.status = status;
  }
}

/**
 * GETs `source` (the URL rule of `sourceUrl`) and hands the reply to `read`,
 * both within DATA_FETCH_LIMIT_MS. Rejects with SourceNotAllowedError before
 * any request for a refused agent path, with the TimeLimitError past the
 * limit, or with the failure itself (an address that does not parse, a
 * network error, an abort of `signal`, whatever `read` throws).
 */
export async function fetchSource<T>(
  source: string,
  read: (response: Response) => Promise<T>,
  signal?: AbortSignal,
): Promise<T> {
  const url = new URL(sourceUrl(source));
  const refused = refusedAgentPath(url);
  if (refused !== null) throw new SourceNotAllowedError(refused);
  return withTimeLimit('The data source', DATA_FETCH_LIMIT_MS, async (limit) => {
    const response = await apiFetch(url.href, {
      signal: signal ? AbortSignal.any([signal, limit]) : limit,
    });
    return read(response);
  });
}

/** The reply's JSON; a status that is not ok rejects with HttpStatusError. */
export async function okJson(response: Response): Promise<unknown> {
  if (!response.ok) throw new HttpStatusError(response.status);
  return (await response.json()) as unknown;
}
