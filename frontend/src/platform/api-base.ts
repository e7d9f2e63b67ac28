import { loopbackAddressFromQuery, pageSearch } from '../lib/page-address';

/** Where the agent is addressed. */
export interface ApiBase {
  readonly host: string;
  readonly port: string;
  readonly useHttps: boolean;
  /** Scheme, "://", host, ":" and port: http://127.0.0.1:8000 by default. */
  readonly baseUrl: string;
}

/**
 * Builds the record from the build-time settings; unset or empty settings take
 * the defaults, and only the exact text "true" turns HTTPS on.
 */
export function makeApiBase(settings: {
  host?: string | undefined;
  port?: string | undefined;
  useHttps?: string | undefined;
}): ApiBase {
  // An empty setting counts as unset.
  const host = settings.host?.trim() ? settings.host.trim() : '127.0.0.1';
  const port = settings.port?.trim() ? settings.port.trim() : '8000';
  const useHttps = settings.useHttps === 'true';
  return Object.freeze({
    host,
    port,
    useHttps,
    baseUrl: `${useHttps ? 'https' : 'http'}://${host}:${port}`,
  });
}

// The test build alone may take the agent's address from the page URL
// (`?agent=127.0.0.1:PORT`, loopback only), so that suites side by side each
// reach their own stand-in; the product build drops this branch.
const pageAgent =
  import.meta.env.MODE === 'e2e' ? loopbackAddressFromQuery(pageSearch(), 'agent') : undefined;

// Fixed when the interface is built, or by the test page's URL as it loads.
export const apiBase: ApiBase = pageAgent
  ? makeApiBase({ ...pageAgent, useHttps: 'false' })
  : makeApiBase({
      host: import.meta.env.VITE_AGENT_HOST as string | undefined,
      port: import.meta.env.VITE_AGENT_PORT as string | undefined,
      useHttps: import.meta.env.VITE_AGENT_USE_HTTPS as string | undefined,
    });

/** The agent's base address; agent URLs are `baseUrl` followed by a path. */
export const baseUrl = apiBase.baseUrl;
