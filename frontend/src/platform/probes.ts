/** Hooks that the end-to-end suite calls by script in the real page. */
export interface DevodizProbes {
  /** Loads the worker probe lazily and starts the echo worker. */
  startEchoWorker(): Promise<Worker>;
}

const PROBES_KEY = '__devodizProbes';

/**
 * Exposes the probes on the window once, frozen and read-only. Nothing is
 * started here: the worker chunk loads only when a probe is called, so
 * start-up cost stays zero.
 */
export function installProbes(): void {
  if (PROBES_KEY in window) {
    return;
  }
  const probes: DevodizProbes = Object.freeze({
    startEchoWorker: async () => (await import('./worker-probe')).startEchoWorker(),
  });
  Object.defineProperty(window, PROBES_KEY, { value: probes });
}
