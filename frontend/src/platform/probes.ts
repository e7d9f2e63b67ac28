import { addFailingWidget } from '../desktop/probe-widgets';
import { platform } from './platform';

/** Hooks that the end-to-end suite calls by script in the real page. */
export interface DevodizProbes {
  /** Loads the worker probe lazily and starts the echo worker. */
  startEchoWorker(): Promise<Worker>;
  /** Places a desktop widget that throws `failure` while rendering; returns its id. */
  showFailingWidget(failure: string): string;
  /** The platform module, to check its answers in the page as it runs. */
  platform: typeof platform;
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
    showFailingWidget: addFailingWidget,
    platform,
  });
  Object.defineProperty(window, PROBES_KEY, { value: probes });
}
