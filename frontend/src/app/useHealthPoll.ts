import { useCallback, useEffect, useState } from 'react';
import { checkHealth } from './check-health';

export interface HealthPoll {
  /** The agent has answered "ok" once; never cleared. */
  healthy: boolean;
  /** 30 s have passed since the poll was last (re)started. */
  timeoutReached: boolean;
  /** The offline banner is wanted. */
  bannerWanted: boolean;
  /** The desktop is shown instead of the start screen; never cleared. */
  entered: boolean;
  /** Enters the desktop without a healthy agent, with the banner. */
  enterAnyway: () => void;
}

const UNHEALTHY_PERIOD_MS = 2_000;
const HEALTHY_PERIOD_MS = 5_000;
const ENTER_ANYWAY_AFTER_MS = 30_000;

const INITIAL = { healthy: false, timeoutReached: false, bannerWanted: false, entered: false };

/**
 * Polls the agent's health: at once, then every 2 s until it first answers and
 * every 5 s after; while healthy, two failed checks in a row want the banner.
 * Returns the gate's flags and the enter-anyway action.
 */
export function useHealthPoll(): HealthPoll {
  const [flags, setFlags] = useState(INITIAL);
  const { healthy } = flags;

  // Restarted when healthy changes, which happens once: the new run has the
  // new period and a fresh failure count.
  useEffect(() => {
    let running = true;
    let failures = 0;
    const healthyAtStart = healthy;
    const probe = async () => {
      const ok = await checkHealth();
      if (ok) {
        // Checks overlap; a late success still lets the desktop in.
        failures = 0;
        setFlags((f) => ({ ...f, healthy: true, entered: true, bannerWanted: false }));
        return;
      }
      if (!running) {
        return;
      }
      failures += 1;
      if (healthyAtStart && failures >= 2) {
        setFlags((f) => (f.bannerWanted ? f : { ...f, bannerWanted: true }));
      }
    };
    const timeout = setTimeout(() => {
      setFlags((f) => (f.timeoutReached ? f : { ...f, timeoutReached: true }));
    }, ENTER_ANYWAY_AFTER_MS);
    void probe();
    const interval = setInterval(
      () => {
        void probe();
      },
      healthy ? HEALTHY_PERIOD_MS : UNHEALTHY_PERIOD_MS,
    );
    return () => {
      running = false;
      clearTimeout(timeout);
      clearInterval(interval);
    };
  }, [healthy]);

  const enterAnyway = useCallback(() => {
    setFlags((f) => ({ ...f, bannerWanted: true, entered: true }));
  }, []);

  return { ...flags, enterAnyway };
}
