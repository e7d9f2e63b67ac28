import { useEffect, useState } from 'react';
import { isInApp } from '../platform/bridge';
import { checkForUpdate, type AvailableUpdate } from '../platform/updater-client';

const CHECK_DELAY_MS = 3_000;

// One check per page load, whatever mounts and unmounts.
let checkStarted = false;

/** Lets a new page load check again; for tests, which share one page. */
export function resetUpdateCheck(): void {
  checkStarted = false;
}

/**
 * Asks once, 3 s after mounting, whether an update is available (not at all
 * outside the application). Returns the update found, or null.
 */
export function useUpdateCheck(): AvailableUpdate | null {
  const [update, setUpdate] = useState<AvailableUpdate | null>(null);
  useEffect(() => {
    if (!isInApp()) {
      console.info('Updater skipped: the page does not run inside the application.');
      return;
    }
    if (checkStarted) {
      return;
    }
    let mounted = true;
    const timer = setTimeout(() => {
      checkStarted = true;
      checkForUpdate().then(
        (found) => {
          if (found) {
            console.log(`Update available: ${found.version}`);
            if (mounted) {
              setUpdate(found);
            }
          } else {
            console.log('App is up to date.');
          }
        },
        (error: unknown) => {
          console.error('Failed to check for updates:', error);
        },
      );
    }, CHECK_DELAY_MS);
    return () => {
      mounted = false;
      clearTimeout(timer);
    };
  }, []);
  return update;
}
