import { makeGuardRuntime } from './sandbox/make-guard-runtime';
import { reportSimError } from './sim-errors';

/**
 * Wraps simulation code that runs again and again (per frame, per event), so that code which
 * keeps failing is switched off after its `limit`-th failure and reported once on the
 * simulation error channel, instead of flooding the log every frame.
 */
export const guardRuntime = makeGuardRuntime(reportSimError);
