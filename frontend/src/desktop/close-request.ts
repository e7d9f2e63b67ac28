import { isInApp, listen } from '../platform/bridge';
import { isLinux } from './is-linux';
import { setSurfaceOpen } from './surfaces';

/**
 * On Linux, the shell's refusal to close the main window opens the power menu
 * (not raised). Returns the function that stops listening.
 */
export function listenForCloseRequest(): () => void {
  if (!isLinux || !isInApp()) return () => undefined;
  let stopped = false;
  let unlisten: (() => void) | undefined;
  listen('session-close-requested', () => {
    setSurfaceOpen('powerMenu', true);
  })
    .then((stop) => {
      if (stopped) stop();
      else unlisten = stop;
    })
    .catch((error: unknown) => {
      console.warn('[desktop] no close requests:', error);
    });
  return () => {
    stopped = true;
    unlisten?.();
  };
}
