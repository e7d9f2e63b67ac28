/** A loopback address named by the page URL: host and port, as texts. */
export interface PageAddress {
  readonly host: string;
  readonly port: string;
}

const LOOPBACK_ADDRESS = /^(127\.0\.0\.1|localhost|\[::1\]):(\d{1,5})$/;

/**
 * The loopback "host:port" in the query parameter `name` of `search`, or
 * undefined when it is absent or anything else (another host, no port, a port
 * out of range): a page URL can point the test build only at this machine.
 * Only the test build calls this, so that suites running side by side each
 * reach their own stand-ins; the product keeps its build-time addresses.
 */
export function loopbackAddressFromQuery(search: string, name: string): PageAddress | undefined {
  const given = new URLSearchParams(search).get(name);
  const match = given === null ? null : LOOPBACK_ADDRESS.exec(given);
  const [, host, digits] = match ?? [];
  if (host === undefined || digits === undefined) return undefined;
  const port = Number(digits);
  if (port < 1 || port > 65535) return undefined;
  return { host, port: String(port) };
}

/** The page's own query, or "" where there is no page (a worker, node). */
export function pageSearch(): string {
  return typeof location === 'undefined' ? '' : location.search;
}
