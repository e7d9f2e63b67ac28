import { registerProbe } from '../lib/probe-registry';
import { platform } from './platform';

// The worker chunk loads only when the probe is called, so start-up cost stays zero.
registerProbe('platform', 'startEchoWorker', async () =>
  (await import('./worker-probe')).startEchoWorker(),
);
// The platform module itself, to check its answers in the page as it runs.
registerProbe('platform', 'platform', platform);
